// The single-pass sweep of the fast runs: CutMoveSingleThread lowers every
// grid cell that the current tool sweeps over during the whole current move
// (gCurrentMove) in one pass, on the calling thread, instead of cutting the
// tool's footprint at every interpolation step as CutToolMove does.
//
// It does less than the stepped cut, and the fast run relies on exactly
// that: no removed volume or torque, no cut-side code; a cut cell's
// attribute byte becomes the pen code as a whole; of the checks only the
// taper and holder contacts beyond the cutting edge remain (horizontal lines
// and XY arcs), and rapids through material only mark the cells. Lines and
// XY arcs leave the part of the footprint behind their start uncut: the move
// before cut it with its end. Lines are sweep.cpp, arcs sweep_arc.cpp.
#ifndef PAXLOM_WORK_SWEEP_H
#define PAXLOM_WORK_SWEEP_H

#include <cstdint>

// The run calls it for a straight move whose tip keeps its Z, any straight
// move of a ball mill, and a plane arc without travel on its normal axis in
// the XY plane (any tool) or in the XZ and YZ planes (ball mills). 0 when
// the move was handled (also when nothing was cut); -1 when the sweep
// refuses a vertical-plane arc, with nothing changed: the caller steps it.
// runMode 2 keeps the screen points of lowered cells and the dirty
// rectangle current; 3 touches neither.
int32_t CutMoveSingleThread(float *heights, uint8_t *attrs, int32_t *lineNumbers, int32_t nx, int32_t ny,
                            int32_t lastX, int32_t lastY, double pitch, int32_t runMode);

// A point of the move where it meets the work, in the work's own frame (the
// grid's origin and heights): the work offset added and, on the tool axis,
// the tool's shift taken off.
void WorkTipPoint(const double machine[3], double tip[3]);

// The screen point of a lowered node, and the dirty rectangle widened by it
// (and by its old point where the drawn quads through the node change on
// both sides). Nothing in batch mode.
void ReprojectCutCell(int32_t col, int32_t row, int32_t index, float z);

#endif
