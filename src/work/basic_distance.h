// How far the work surface at the picked node lies from the basic (target)
// model: the height difference along Z and an estimate of the nearest
// distance to the basic surface, negative when the work lies below it. The
// basic model is the one held on the grid, or else read row by row from its
// DMF file. The picking and measuring of the view call these.
#ifndef PAXLOM_WORK_BASIC_DISTANCE_H
#define PAXLOM_WORK_BASIC_DISTANCE_H

#include <cstdint>

enum MEASURE_RESULT : int32_t {
  MEASURE_DONE = 0,
  MEASURE_OUTSIDE = 1,  // the picked node lies outside the grid (or the file cannot be read)
  MEASURE_NO_DATA = 2,  // the basic model has no data at the node
};

// At the node gPickedCol, gPickedRow, against gBasicHeights. Point A is the
// basic point under or over the node, point B the nearest basic point found,
// both grid-local (column x pitch, row x pitch, Z). heightDifference is 0
// unless the result is MEASURE_DONE.
int32_t MeasureToBasicModel(float *heightDifference, float *distance, double pointA[3], double pointB[3]);

// The same, against the file gBasicModelPath when no basic model is held:
// besides MEASURE_DONE and MEASURE_OUTSIDE (also for a file that cannot be
// opened or read) the code of CheckDmfGridMatch when the file's grid is not
// the work's, the outputs but the height difference (0) then untouched.
int32_t MeasureToBasicModelInDmf(float *heightDifference, float *distance, double pointA[3], double pointB[3]);

#endif
