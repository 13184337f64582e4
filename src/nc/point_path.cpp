// The point-path NC writer; see point_path.h.
#include "nc/point_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "defs/controller.h"        // gUnitsPerMm, gEorChar
#include "mainwnd/nc_commands.h"    // gPointPathNcPath
#include "nc/interpreter.h"
#include "nc/nc_output.h"  // FormatNcWord
#include "port/port.h"
#include "view/picking.h"           // PointList

namespace {

// mm to output units, toward zero as the controller counts them.
long ToUnits(double mm) { return (long)(mm * gUnitsPerMm); }

// One line through the write seam; false once a write came up short.
__attribute__((format(printf, 2, 3))) bool Put(FILE *f, const char *format, ...) {
  char line[96];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0 || (size_t)n >= sizeof line) return false;
  return WriteStream(line, 1, (size_t)n, f) == (size_t)n;
}

// The words of one line, each an address and a value in output units. A
// controller of DECIMAL POINT NORMAL reads a number without a point as
// millimetres, so that a plain 1500 meant 1.5 mm would go 1000 times as far:
// there the words carry their point; every other rule reads the integer.
struct Words {
  char text[96] = "";
  Words &Add(const char *address, long value) {
    char word[48];
    if (gDecimalPointMode == 3)
      FormatNcWord(word, sizeof word, address, value);
    else
      snprintf(word, sizeof word, "%s%ld", address, value);
    snprintf(text + strlen(text), sizeof text - strlen(text), "%s", word);
    return *this;
  }
};

bool PutEor(FILE *f) {
  if (gEorChar == ' ' || gEorChar == 0) return true;
  return Put(f, "%c\n", gEorChar);
}

}  // namespace

int WritePointPathNc() {
  if (gPointCount <= 0 || !gPointXyz || !gPointPenDown) return POINT_PATH_EMPTY;
  // The whole program goes to a temporary first: a failed write keeps the old file.
  FILE *f = gPointPathNcPath[0] ? OpenSaveStream(gPointPathNcPath, "w") : nullptr;
  if (!f) return POINT_PATH_FAILED;
  const long zTop = ToUnits(gControlPoint[2]);
  const long approach = 5L * gUnitsPerMm;
  int count = gPointCount < POINT_LIST_CAPACITY ? gPointCount : POINT_LIST_CAPACITY;
  auto line = [f](const char *codes, const Words &words) { return Put(f, "%s%s\n", codes, words.text); };
  bool ok = PutEor(f) && line("G92", Words().Add("X", 0).Add("Y", 0).Add("Z", zTop));
  for (int i = 0; ok && i < count; i++) {
    const long x = ToUnits(gPointXyz[i][0]), y = ToUnits(gPointXyz[i][1]), z = ToUnits(gPointXyz[i][2]);
    if (i > 0 && gPointPenDown[i - 1]) {
      ok = line("", Words().Add("X", x).Add("Y", y).Add("Z", z));
      continue;
    }
    if (i == 0)
      ok = line("G00", Words().Add("X", x).Add("Y", y));
    else
      ok = line("G00", Words().Add("Z", zTop)) && line("", Words().Add("X", x).Add("Y", y));
    ok = ok && line("", Words().Add("Z", approach + z)) && line("G01", Words().Add("X", x).Add("Y", y).Add("Z", z));
  }
  ok = ok && line("G00", Words().Add("Z", zTop)) && line("", Words().Add("X", 0).Add("Y", 0)) && PutEor(f);
  if (!ok) {
    DiscardSaveStream(f);
    return POINT_PATH_FAILED;
  }
  return CloseSaveStream(f) ? POINT_PATH_WRITTEN : POINT_PATH_FAILED;
}
