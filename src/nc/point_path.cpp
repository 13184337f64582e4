// The point-path NC writer; see point_path.h.
#include "nc/point_path.h"

#include <cstdarg>
#include <cstdio>

#include "defs/controller.h"        // gUnitsPerMm, gEorChar
#include "mainwnd/nc_commands.h"    // gPointPathNcPath
#include "nc/interpreter.h"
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
  bool ok = PutEor(f) && Put(f, "G92X0Y0Z%ld\n", zTop);
  for (int i = 0; ok && i < count; i++) {
    const long x = ToUnits(gPointXyz[i][0]), y = ToUnits(gPointXyz[i][1]), z = ToUnits(gPointXyz[i][2]);
    if (i > 0 && gPointPenDown[i - 1]) {
      ok = Put(f, "X%ldY%ldZ%ld\n", x, y, z);
      continue;
    }
    if (i == 0)
      ok = Put(f, "G00X%ldY%ld\n", x, y);
    else
      ok = Put(f, "G00Z%ld\n", zTop) && Put(f, "X%ldY%ld\n", x, y);
    ok = ok && Put(f, "Z%ld\n", approach + z) && Put(f, "G01X%ldY%ldZ%ld\n", x, y, z);
  }
  ok = ok && Put(f, "G00Z%ld\n", zTop) && Put(f, "X%ldY%ld\n", 0L, 0L) && PutEor(f);
  if (!ok) {
    DiscardSaveStream(f);
    return POINT_PATH_FAILED;
  }
  return CloseSaveStream(f) ? POINT_PATH_WRITTEN : POINT_PATH_FAILED;
}
