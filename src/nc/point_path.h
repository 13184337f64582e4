// The picked points as a small NC program that traces them: each stroke is
// approached from 5 mm above its first point, cut with G01 and left again
// at the control point's height. All words are plain integers in output
// units ("UNIT"), so "DECIMAL POINT" does not matter here.
#ifndef PAXLOM_NC_POINT_PATH_H
#define PAXLOM_NC_POINT_PATH_H

enum {
  POINT_PATH_WRITTEN = 1,
  POINT_PATH_EMPTY = 0,    // no points: nothing was written
  POINT_PATH_FAILED = -1,  // the file could not be written; the old one is kept
};

// Writes PointList to gPointPathNcPath; one of POINT_PATH_*. Shows nothing.
int WritePointPathNc();

#endif
