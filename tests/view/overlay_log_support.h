// Reading the overlays back from the native drawing log: the log in short
// and the points of its polylines.
#ifndef PAXLOM_TESTS_VIEW_OVERLAY_LOG_SUPPORT_H
#define PAXLOM_TESTS_VIEW_OVERLAY_LOG_SUPPORT_H

#include <string>
#include <vector>

#include "view/render_record.h"

// B/E overlay bracket, O/C window surface taken and given back, T the
// transparent flag, P a pen with its number, L a polyline with its point
// count.
inline std::string OverlayLogSummary() {
  std::string s;
  for (const RecordedDraw &d : GetRecordedDraws()) {
    if (!s.empty()) s += ' ';
    switch (d.kind) {
      case RECORDED_OVERLAY_BEGIN: s += 'B'; break;
      case RECORDED_OVERLAY_END: s += 'E'; break;
      case RECORDED_SURFACE_OPEN: s += 'O'; break;
      case RECORDED_SURFACE_CLOSE: s += 'C'; break;
      case RECORDED_TRANSPARENT: s += 'T' + std::to_string(d.brush); break;
      case RECORDED_PEN: s += 'P' + std::to_string(d.brush); break;
      case RECORDED_LINE: s += 'L' + std::to_string(d.points.size()); break;
      default: s += '?'; break;
    }
  }
  return s;
}

// The points of the n-th polyline of the log, as "(x,y)(x,y)...".
inline std::string OverlayLogLine(int n) {
  int seen = 0;
  for (const RecordedDraw &d : GetRecordedDraws()) {
    if (d.kind != RECORDED_LINE || seen++ != n) continue;
    std::string s;
    for (const ScreenPoint &q : d.points) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
    return s;
  }
  return "";
}

#endif
