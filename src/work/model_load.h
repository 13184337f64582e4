// The basic (target) model and the model to merge: two further height grids
// laid over the nodes of the work grid, read from a DMF or DMFZ file, an STL
// file or a load plug-in's file. A model whose grid is not the work's is
// resampled onto it; nodes it does not cover hold MODEL_NO_DATA. The main
// window's basic-model and merge commands call this; comparing and merging
// are the edits'.
#ifndef PAXLOM_WORK_MODEL_LOAD_H
#define PAXLOM_WORK_MODEL_LOAD_H

#include <cstdint>

// A node without data in basic, merge and resampled grids.
const float MODEL_NO_DATA = -100000.0f;

// What the last load read.
enum MODEL_FILE_TYPE : int32_t {
  MODEL_FILE_NONE = 0,
  MODEL_FILE_DMF = 1,
  // 2 to 4: the STL kind (STL_KIND)
  MODEL_FILE_PLUGIN = 6,  // 6 to 8: the load plug-in of slot 0 to 2
};

extern int32_t gLoadMerge;      // the load is of a model to merge
extern int32_t gModelFileType;  // MODEL_FILE_TYPE

// Reads the model at path onto the work grid. A basic model (grid is
// &gBasicHeights) replaces the one held only once it has been read whole; a
// merge model (gLoadMerge) goes to a new buffer of gGridCellCount floats in
// *grid, which the caller frees (a buffer *grid held before is freed). 1
// read; 0 with nothing changed, the reason shown (through the shell hooks)
// unless the file could not be opened.
int LoadBasicOrMergeModel(void *owner, const char *path, float **grid);

// Piecewise-linear resampling of a source grid onto a destination grid
// (each by node counts, origin X and Y, pitch): each source cell is split
// along its diagonal into two planes. Destination nodes outside the source
// hold MODEL_NO_DATA. The progress counter advances by the destination
// nodes of every row inside the source's Y range.
void ResampleGridPiecewiseLinear(int32_t srcNx, int32_t srcNy, const double srcOrigin[2], double srcPitch,
                                 const float *src, int32_t nx, int32_t ny, const double origin[2], double pitch,
                                 float *dst);

void ResetModelLoadState();

#endif
