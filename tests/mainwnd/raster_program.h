// A raster finishing program as CAM systems write one: zigzag passes along X
// over a smooth surface, each pass a chain of short G01 segments whose tip
// follows the surface, passes joined by a step-over move in Y. The tests of
// the fast run and the run benchmarks cut it.
#ifndef PAXLOM_TESTS_MAINWND_RASTER_PROGRAM_H
#define PAXLOM_TESTS_MAINWND_RASTER_PROGRAM_H

#include <cmath>
#include <cstdio>
#include <string>

struct RasterProgram {
  double x0, x1;    // the passes run between these X
  double y0;        // first pass
  int passes;
  double stepOver;  // Y between passes
  double segment;   // length of one G01 along a pass (about)
  double feed;
};

// The tip height of the surface at (x, y): a gentle wave between -2.5 and
// -0.5 under a work whose top is at 0.
inline double RasterSurfaceZ(double x, double y) { return -1.5 + std::sin(x / 7.0) * std::cos(y / 5.0); }

// The program text, tool T1; *lines gets the number of lines.
inline std::string BuildRasterProgram(const RasterProgram &r, int *lines) {
  std::string text;
  char line[128];
  int count = 0;
  auto add = [&](const char *s) {
    text += s;
    count++;
  };
  add("G90G17\n");
  add("T1M06\n");
  snprintf(line, sizeof line, "G00X%.3fY%.3fZ5.\n", r.x0, r.y0);
  add(line);
  snprintf(line, sizeof line, "G01Z%.4fF%.0f\n", RasterSurfaceZ(r.x0, r.y0), r.feed);
  add(line);
  const int segments = (int)std::ceil((r.x1 - r.x0) / r.segment);
  for (int p = 0; p < r.passes; p++) {
    double y = r.y0 + p * r.stepOver;
    if (p > 0) {
      double x = p % 2 ? r.x1 : r.x0;
      snprintf(line, sizeof line, "Y%.3fZ%.4f\n", y, RasterSurfaceZ(x, y));
      add(line);
    }
    for (int s = 1; s <= segments; s++) {
      double t = (double)s / segments;
      double x = p % 2 ? r.x1 + (r.x0 - r.x1) * t : r.x0 + (r.x1 - r.x0) * t;
      snprintf(line, sizeof line, "X%.3fZ%.4f\n", x, RasterSurfaceZ(x, y));
      add(line);
    }
  }
  add("G00Z5.\n");
  add("M30\n");
  *lines = count;
  return text;
}

#endif
