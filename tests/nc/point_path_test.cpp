// The picked points written as an NC program: strokes, units, the EOR line
// and saves that fail.
#include "nc/point_path.h"

#include <cstring>
#include <string>
#include <vector>

#include "defs/controller.h"
#include "mainwnd/nc_commands.h"
#include "nc/interpreter.h"
#include "test_support.h"
#include "view/picking.h"

namespace {

// The program as it lies on the disk: written in text mode, so with the
// system's line ends.
std::string OnDisk(const std::string &text) {
#ifdef _WIN32
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
#else
  return text;
#endif
}

struct Point {
  float x, y, z;
  uint8_t penDown;
};

class PointPathNc : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    savedXyz_ = gPointXyz;
    savedPen_ = gPointPenDown;
    savedCount_ = gPointCount;
    savedUnit_ = gUnitsPerMm;
    savedDecimal_ = gDecimalPointMode;
    savedEor_ = gEorChar;
    memcpy(savedControl_, gControlPoint, sizeof savedControl_);
    memcpy(savedPath_, gPointPathNcPath, sizeof savedPath_);
    gPointXyz = xyz_;
    gPointPenDown = pen_;
    gPointCount = 0;
    target_ = Path("PICKED.NC");
    snprintf(gPointPathNcPath, sizeof gPointPathNcPath, "%s", target_.c_str());
  }
  void TearDown() override {
    gPointXyz = savedXyz_;
    gPointPenDown = savedPen_;
    gPointCount = savedCount_;
    gUnitsPerMm = savedUnit_;
    gDecimalPointMode = savedDecimal_;
    gEorChar = savedEor_;
    memcpy(gControlPoint, savedControl_, sizeof savedControl_);
    memcpy(gPointPathNcPath, savedPath_, sizeof savedPath_);
    ScratchFolderTest::TearDown();
  }
  void Pick(int32_t unit, double controlZ, char eor, const std::vector<Point> &points) {
    gUnitsPerMm = unit;
    gControlPoint[0] = 12.0;  // only Z counts
    gControlPoint[1] = -3.0;
    gControlPoint[2] = controlZ;
    gEorChar = eor;
    gPointCount = (int32_t)points.size();
    for (size_t i = 0; i < points.size(); i++) {
      xyz_[i][0] = points[i].x;
      xyz_[i][1] = points[i].y;
      xyz_[i][2] = points[i].z;
      pen_[i] = points[i].penDown;
    }
  }

  float xyz_[8][3];
  uint8_t pen_[8];
  std::string target_;
  float (*savedXyz_)[3];
  uint8_t *savedPen_;
  int32_t savedCount_, savedUnit_, savedDecimal_;
  char savedEor_;
  double savedControl_[3];
  char savedPath_[260];
};

TEST_F(PointPathNc, WritesTheStrokesByteForByte) {
  struct Case {
    const char *name;
    int32_t unit;
    double controlZ;
    char eor;
    std::vector<Point> points;
    const char *text;
    int32_t decimalMode = 0;
  };
  const Case cases[] = {
      {"one point, blank EOR",
       1000, 50.0, ' ', {{1.5f, 2.25f, -0.5f, 1}},
       "G92X0Y0Z50000\nG00X1500Y2250\nZ4500\nG01X1500Y2250Z-500\nG00Z50000\nX0Y0\n"},
      // The pen flag of a point decides about the next one: one retract
      // between the strokes, before the rapid move to the second stroke.
      {"two strokes with the EOR line",
       100, 20.5, '%',
       {{0.0f, 0.0f, -1.0f, 1}, {10.0f, 0.0f, -1.0f, 0}, {10.25f, -5.5f, 0.0f, 1}, {-2.5f, -5.5f, 0.75f, 1}},
       "%\nG92X0Y0Z2050\nG00X0Y0\nZ400\nG01X0Y0Z-100\nX1000Y0Z-100\n"
       "G00Z2050\nX1025Y-550\nZ500\nG01X1025Y-550Z0\nX-250Y-550Z75\nG00Z2050\nX0Y0\n%\n"},
      {"every point its own stroke",
       10000, 0.0, 0, {{1.0f, 2.0f, 3.0f, 0}, {-1.0f, -2.0f, -3.0f, 0}},
       "G92X0Y0Z0\nG00X10000Y20000\nZ80000\nG01X10000Y20000Z30000\n"
       "G00Z0\nX-10000Y-20000\nZ20000\nG01X-10000Y-20000Z-30000\nG00Z0\nX0Y0\n"},
      // Toward zero on both sides; the approach is 5 mm above the written Z.
      {"truncation toward zero",
       1000, -0.0015, ' ', {{-0.0015f, 0.0019f, -1.9999f, 1}},
       "G92X0Y0Z-1\nG00X-1Y1\nZ3001\nG01X-1Y1Z-1999\nG00Z-1\nX0Y0\n"},
      // A controller that reads a number without a point as millimetres
      // gets the same words with their points; YES reads the integers.
      {"DECIMAL POINT NORMAL",
       1000, 50.0, ' ', {{1.5f, 2.25f, -0.5f, 1}},
       "G92X0.0Y0.0Z50.0\nG00X1.5Y2.25\nZ4.5\nG01X1.5Y2.25Z-0.5\nG00Z50.0\nX0.0Y0.0\n", 3},
      {"DECIMAL POINT YES",
       1000, 50.0, ' ', {{1.5f, 2.25f, -0.5f, 1}},
       "G92X0Y0Z50000\nG00X1500Y2250\nZ4500\nG01X1500Y2250Z-500\nG00Z50000\nX0Y0\n", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Pick(c.unit, c.controlZ, c.eor, c.points);
    gDecimalPointMode = c.decimalMode;
    EXPECT_EQ(WritePointPathNc(), POINT_PATH_WRITTEN);
    EXPECT_EQ(ReadWholeFile(target_), OnDisk(c.text));
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(PointPathNc, ANewProgramReplacesTheOldFileWhole) {
  ASSERT_TRUE(WriteWholeFile(target_, std::string(4000, 'A')));
  Pick(1000, 50.0, ' ', {{1.5f, 2.25f, -0.5f, 1}});
  EXPECT_EQ(WritePointPathNc(), POINT_PATH_WRITTEN);
  EXPECT_EQ(ReadWholeFile(target_), OnDisk("G92X0Y0Z50000\nG00X1500Y2250\nZ4500\nG01X1500Y2250Z-500\nG00Z50000\nX0Y0\n"));
  EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"PICKED.NC"});
}

TEST_F(PointPathNc, NoPointsWriteNothing) {
  ASSERT_TRUE(WriteWholeFile(target_, "OLD\n"));
  Pick(1000, 50.0, '%', {});
  EXPECT_EQ(WritePointPathNc(), POINT_PATH_EMPTY);
  EXPECT_EQ(ReadWholeFile(target_), "OLD\n");
  EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"PICKED.NC"});
}

// Whichever write or the final replace fails, the old program stays as it
// was, no temporary is left, and nothing is shown.
TEST_F(PointPathNc, AFailedSaveKeepsTheOldFile) {
  const std::vector<Point> points = {{0.0f, 0.0f, -1.0f, 1}, {10.0f, 0.0f, -1.0f, 0}, {10.25f, -5.5f, 0.0f, 1}};
  // EOR, G92, 4 lines of the first stroke and the continuing point, 4 of the
  // second stroke, 2 of the end and the EOR: 13 writes, then the commit.
  for (int persistent = 0; persistent <= 1; persistent++) {
    for (int count = 0; count <= 13; count++) {
      SCOPED_TRACE(testing::Message() << "fault after " << count << (persistent ? " (persistent)" : ""));
      ASSERT_TRUE(WriteWholeFile(target_, "OLD\n"));
      Pick(100, 20.5, '%', points);
      SetWriteFault(count, persistent);
      EXPECT_EQ(WritePointPathNc(), POINT_PATH_FAILED);
      SetWriteFault(-1, 0);
      EXPECT_EQ(ReadWholeFile(target_), "OLD\n");
      EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"PICKED.NC"});
    }
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(PointPathNc, AFileThatCannotBeOpenedIsAFailure) {
  Pick(1000, 50.0, ' ', {{1.5f, 2.25f, -0.5f, 1}});
  const std::string missing = Path("no such folder\\PICKED.NC");
  snprintf(gPointPathNcPath, sizeof gPointPathNcPath, "%s", missing.c_str());
  EXPECT_EQ(WritePointPathNc(), POINT_PATH_FAILED);
  gPointPathNcPath[0] = 0;
  EXPECT_EQ(WritePointPathNc(), POINT_PATH_FAILED);
  EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{});
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

}  // namespace
