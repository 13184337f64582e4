// The PNG writer: a small RGB image read back with libpng gives the same
// pixels; a file that cannot be made or written gives 0 and leaves an
// older file of that name as it was.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "port/port.h"
#include "test_support.h"
#include "view/png_snapshot.h"

namespace {

class PngWriteTest : public ScratchFolderTest {};

std::vector<unsigned char> ReadBack(const std::string &path, int *w, int *h) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  std::vector<unsigned char> pixels;
  FILE *f = OpenStream(path.c_str(), "rb");
  if (!f) return pixels;
  if (png_image_begin_read_from_stdio(&image, f)) {
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  }
  fclose(f);
  *w = (int)image.width;
  *h = (int)image.height;
  return pixels;
}

TEST_F(PngWriteTest, RgbRowsComeBackAsWritten) {
  unsigned char top[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};  // red, green, blue
  unsigned char bottom[] = {1, 2, 3, 250, 251, 252, 128, 64, 32};
  unsigned char *rows[] = {top, bottom};
  ASSERT_EQ(WritePngFile(Path("view.png").c_str(), rows, 3, 2), 1);
  int w = 0, h = 0;
  std::vector<unsigned char> back = ReadBack(Path("view.png"), &w, &h);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  ASSERT_EQ(back.size(), 18u);
  EXPECT_EQ(std::vector<unsigned char>(back.begin(), back.begin() + 9), std::vector<unsigned char>(top, top + 9));
  EXPECT_EQ(std::vector<unsigned char>(back.begin() + 9, back.end()), std::vector<unsigned char>(bottom, bottom + 9));

  unsigned char one[] = {9, 8, 7};
  unsigned char *oneRow[] = {one};
  ASSERT_EQ(WritePngFile(Path("one.png").c_str(), oneRow, 1, 1), 1);
  back = ReadBack(Path("one.png"), &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(back, std::vector<unsigned char>(one, one + 3));
}

TEST_F(PngWriteTest, FileThatCannotBeOpenedIsNotWritten) {
  unsigned char pixel[] = {1, 2, 3};
  unsigned char *rows[] = {pixel};
  SetOpenStreamFault(0, 0);
  EXPECT_EQ(WritePngFile(Path("view.png").c_str(), rows, 1, 1), 0);
  EXPECT_FALSE(FileExists(Path("view.png").c_str()));
  EXPECT_EQ(WritePngFile(Path("no such folder\\view.png").c_str(), rows, 1, 1), 0);
  EXPECT_EQ(WritePngFile(Path("empty.png").c_str(), rows, 0, 1), 0);
  EXPECT_FALSE(FileExists(Path("empty.png").c_str()));
}

TEST_F(PngWriteTest, FailedWriteKeepsTheOlderFile) {
  ASSERT_TRUE(WriteWholeFile(Path("view.png"), "older"));
  std::vector<unsigned char> row(3 * 64, 7);
  std::vector<unsigned char *> rows(64, row.data());
  for (int persistent = 0; persistent <= 1; persistent++) {
    SetWriteFault(0, persistent);  // the first write of the file runs out of room
    EXPECT_EQ(WritePngFile(Path("view.png").c_str(), rows.data(), 64, 64), 0) << persistent;
    SetWriteFault(-1, 0);
    EXPECT_EQ(ReadWholeFile(Path("view.png")), "older");
  }
  SetWriteFault(2, 0);  // a later write
  EXPECT_EQ(WritePngFile(Path("view.png").c_str(), rows.data(), 64, 64), 0);
  SetWriteFault(-1, 0);
  EXPECT_EQ(ReadWholeFile(Path("view.png")), "older");
  EXPECT_EQ(WritePngFile(Path("view.png").c_str(), rows.data(), 64, 64), 1);
  int w = 0, h = 0;
  EXPECT_EQ(ReadBack(Path("view.png"), &w, &h), std::vector<unsigned char>(3 * 64 * 64, 7));
}

}  // namespace
