// The PNG writer of png_snapshot.h, on libpng's public calls. A write error
// (a full disk) ends in libpng's error handler, which jumps back here, so a
// failed write gives 0 instead of ending the program.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "defs/text_fields.h"  // OpenFileStream
#include "port/port.h"
#include "view/png_snapshot.h"

namespace {
// Everything the long jump crosses is plain C data.
int WriteRows(FILE *f, unsigned char **rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return 0;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return 0;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 0;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return 1;
}
}  // namespace

int WritePngFile(const char *path, unsigned char **rows, int width, int height) {
  if (width < 1 || height < 1) return 0;
  FILE *f = OpenFileStream(path, "wb");
  if (!f) return 0;
  int written = WriteRows(f, rows, width, height);
  if (fclose(f) != 0) written = 0;
  if (!written) RemoveFile(path);
  return written;
}
