// The PNG writer of png_snapshot.h, on libpng's public calls. The file is a
// whole-file save through the file seam: written under a temporary name and
// put in place only once complete. libpng writes through WriteStream, and a
// failed write ends in libpng's error handler, which jumps back here, so it
// gives 0 instead of ending the program.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "port/port.h"
#include "view/png_snapshot.h"

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  FILE *f = static_cast<FILE *>(png_get_io_ptr(png));
  if (WriteStream(data, 1, length, f) != length) png_error(png, "write failed");
}

void FlushData(png_structp) {}  // the save flushes when it closes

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
  png_set_write_fn(png, f, WriteData, FlushData);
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
  FILE *f = OpenSaveStream(path, "wb");
  if (!f) return 0;
  if (!WriteRows(f, rows, width, height)) {
    DiscardSaveStream(f);
    return 0;
  }
  return CloseSaveStream(f);
}
