// The work-model offset: grows or shrinks the model by an amount along the
// surface normal (a sphere of the amount rolled over the surface),
// horizontally (a cylinder) or along Z, over the whole work or only over its
// painted cells. The same offset of a height array serves the comparison
// with the basic model (compare.h), which offsets a copy of the basic model
// by its margin.
//
// The main window's offset command calls these after SaveWorkSnapshot: the
// snapshot buffer set is the source, the current one the destination. The
// heavy part, OffsetHeightMap, splits the rows into "threadno" bands and
// works them on threads of its own (offset_map.cpp); everything else runs on
// the window thread.
#ifndef PAXLOM_WORK_OFFSET_H
#define PAXLOM_WORK_OFFSET_H

#include <atomic>
#include <cstdint>

enum OFFSET_DIRECTION : int32_t {
  OFFSET_NORMAL = 1,      // a sphere rolled over the surface
  OFFSET_Z = 2,           // every height shifted
  OFFSET_HORIZONTAL = 3,  // a cylinder: the surface grows sideways
};

// Results of the offsets.
enum OFFSET_RESULT : int32_t {
  OFFSET_ENDED = -1,     // the escape key ended it; cells not reached keep the source
  OFFSET_NO_MEMORY = 0,  // nothing changed
  OFFSET_DONE = 1,
};

// The exit code of an offset worker that has not ended yet.
enum : uint32_t { OFFSET_WORKER_ACTIVE = 259 };

// One band of rows of OffsetHeightMap.
struct OffsetBand {
  int32_t firstRow;
  int32_t endRow;  // exclusive
  int32_t hasThread;
};

// The offset's parameters, set by the offset dialog or a batch command.
extern int32_t gOffsetDirection;  // OFFSET_DIRECTION, OFFSET_NORMAL at start
extern int32_t gOffsetPaintOnly;
extern int32_t gOffsetObscureBoundary;  // the painted cells' spheres reach unpainted ones
// The attribute a whole-work offset leaves on every cell.
extern uint8_t gBackgroundAttribute;

// The bands and the workers' exit codes, for gOffsetBandCount workers.
extern OffsetBand *gOffsetBands;
extern std::atomic<uint32_t> *gOffsetExitCodes;
extern int32_t gOffsetBandCount;

// For start-up: room for gOffsetThreadCount bands (none for 0 or less).
// 1 done, 0 out of memory (nothing held).
int AllocOffsetBands();
void FreeOffsetBands();

// Rows first .. end - 1 of band index of count bands over ny rows.
void ComputeOffsetBandRows(int32_t ny, int32_t count, int32_t index, int32_t *firstRow, int32_t *endRow);
// Half-width of row di of the disc of m = trunc(a^2 / cell area) cells,
// never beyond the window radius n: the columns -half .. half; -1 when the
// row lies outside the disc.
int32_t OffsetDiscHalfWidth(int64_t m, int32_t di, int32_t n);

// The window radius trunc(|amount| / pitch) in cells, bounded by the grid
// (farther cells are never reached), and the (n + 1) x (n + 1) table of
// sphere heights amount x sqrt(1 - (di^2 + dj^2) x cell area / amount^2)
// inside the sphere (0 outside it, and everywhere when not along the
// normal). The amount must be finite.
int32_t ComputeOffsetWindowRadius(float amount);
void FillOffsetSphereTable(float amount, int32_t normal, int32_t n, float *table);

// Offsets the source array (gGridCellCount heights of the current grid) into
// the destination by gOffsetDirection: OFFSET_NORMAL along the normal, any
// other value horizontally. Cells at or below -100000 (no data) keep the
// destination's value and never reach their neighbours. OFFSET_DONE,
// OFFSET_ENDED or OFFSET_NO_MEMORY (destination unchanged).
int OffsetHeightMap(float *destination, const float *source, float amount);
int OffsetHeightMapAlong(float *destination, const float *source, float amount, int32_t direction);
// The same in place, through a temporary copy.
int OffsetHeightArray(float *array, float amount);
int OffsetHeightArrayAlong(float *array, float amount, int32_t direction);

// The whole work from the snapshot (or, without the reference layer, from a
// copy of the current heights); then the top, for a negative amount the
// base and bottom, and every attribute and line number reset.
int OffsetWholeWork(float amount);
// The painted cells' spheres of gOffsetAmount: inside the painted region, or
// (Alt) across its boundary.
int OffsetPaintedRegion();
int OffsetPaintedRegionAlt();
// Every cell, or every painted cell, raised by gOffsetAmount.
void ShiftWorkZ();
void ShiftPaintedZ();

void ResetOffsetState();

#endif
