// Basic and merge model loading and the resampling onto the work grid; see
// model_load.h. A model is always read into a buffer of its own first, so
// that a load that fails half-way leaves the model held before untouched.
#include "work/model_load.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/plugin_loader.h"
#include "defs/text_fields.h"
#include "port/port.h"
#include "work/dmf.h"
#include "work/dmfz.h"
#include "work/stl_import.h"
#include "work/work_grid.h"
#include "work/work_shell.h"

int32_t gLoadMerge = 0;
int32_t gModelFileType = MODEL_FILE_NONE;

namespace {

const char kResampleCaption[] = "Calculation for Basic Model";

void ShowModelMessage(const char *caption, const char *text) {
  ShowWorkMessage(caption, text, MSGBOX_OK | MSGBOX_TOPMOST);
}

void ResampleOntoWork(void *owner, int32_t srcNx, int32_t srcNy, const double srcOrigin[2], double srcPitch,
                      const float *src, float *model) {
  OpenWorkProgress(owner, (uint32_t)gGridCellCount, "Set Z-Value", "Set Z-Value");
  double origin[2] = {gWorkOriginX, gWorkOriginY};
  ResampleGridPiecewiseLinear(srcNx, srcNy, srcOrigin, srcPitch, src, gGridCountX, gGridCountY, origin, gWorkPitch,
                              model);
  CloseWorkProgress();
}

// The heights of the open DMF: straight when it has the work's grid, else
// resampled.
int ReadDmfModel(void *owner, int match, float *model) {
  double pitch = 0.0;
  if (match == 0) return ReadDmfHeights(gGridCountX, gGridCountY, &pitch, model) == 1;
  double origin[3];
  int32_t nx = 0, ny = 0;
  if (ReadDmfHeader(origin, &nx, &ny) != 1) return 0;
  float *source = (float *)malloc((size_t)nx * (size_t)ny * sizeof(float));
  if (!source) {
    ShowModelMessage(kResampleCaption, "Memory over!");
    return 0;
  }
  int ok = ReadDmfHeights(nx, ny, &pitch, source) == 1;
  if (ok) ResampleOntoWork(owner, nx, ny, origin, pitch, source, model);
  free(source);
  return ok;
}

int LoadDmfModel(void *owner, const char *path, float *model) {
  gModelFileType = MODEL_FILE_DMF;
  if (PrepareDmfRead(path) != 1) return 0;
  int match = CheckDmfGridMatch(gDmfReadPath);
  int ok = match != 1 && OpenDmfForRead(gDmfReadPath) && ReadDmfModel(owner, match, model);
  CloseDmfFile();
  EndDmfRead();
  return ok;
}

void ShowUnknownKind() { ShowModelMessage("Data error", "Data Destroyed!"); }

int LoadStlModel(void *owner, const char *path, float *model) {
  if (!FileExists(path)) return 0;
  int32_t kind = DetectStlKind(path);
  if (kind == STL_KIND_NONE) {
    ShowUnknownKind();
    return 0;
  }
  gModelFileType = kind;
  if (CalculateBasicOrMergeZ(owner, model, kind, path)) return 1;
  ShowUnknownKind();  // a text file cut short inside a facet
  return 0;
}

// The node count of a plug-in's model along one axis; 0 out of reach.
int32_t PluginNodeCount(double extent, double pitch) {
  double n = std::trunc(extent / pitch + 1.5);
  if (!(n <= (double)DMF_MAX_CELLS)) return 0;
  return n < 2.0 ? 2 : (int32_t)n;
}

int LoadPluginModel(void *owner, const char *path, float *model) {
  int slot = 0;
  while (slot < PLUGIN_SLOTS && !(MatchPluginSuffix(gLoadPlugins[slot].module, path, gLoadPlugins[slot].suffixes) &&
                                  gLoadPlugins[slot].getWorkSize && gLoadPlugins[slot].loadWork))
    slot++;
  if (slot == PLUGIN_SLOTS) {
    ShowUnknownKind();
    return 0;
  }
  gModelFileType = MODEL_FILE_PLUGIN + slot;
  double maximum[3] = {0, 0, 0}, minimum[3] = {0, 0, 0}, pitch = 0.0;
  gLoadPlugins[slot].getWorkSize(path, maximum, minimum, &pitch);
  if (pitch == 0.0) pitch = gWorkPitch;
  if (!(pitch > 0.0) || !std::isfinite(pitch)) return 0;
  int32_t nx = PluginNodeCount(maximum[0] - minimum[0], pitch);
  int32_t ny = PluginNodeCount(maximum[1] - minimum[1], pitch);
  int same = pitch == gWorkPitch && minimum[0] == gWorkOriginX && minimum[1] == gWorkOriginY &&
             maximum[0] == gWorkMaxX && maximum[1] == gWorkMaxY;
  if (same) {
    nx = gGridCountX;
    ny = gGridCountY;
  }
  size_t cells = (size_t)nx * (size_t)ny;
  float *heights = same ? model : nullptr;
  if (!same && nx && ny && (int64_t)nx * ny <= DMF_MAX_CELLS) heights = (float *)malloc(cells * sizeof(float));
  uint8_t *attributes = heights ? (uint8_t *)malloc(cells) : nullptr;
  if (!attributes) {
    if (heights != model) free(heights);
    ShowModelMessage(kResampleCaption, "Memory over!");
    return 0;
  }
  // The plug-in may rewrite what it is given; the buffers keep these sizes.
  double givenPitch = pitch;
  int32_t givenX = nx, givenY = ny;
  PluginLineNumbers lines;
  int32_t *lineNumbers = lines.Get(nullptr, cells);
  if (!lineNumbers) {
    if (heights != model) free(heights);
    free(attributes);
    ShowModelMessage(kResampleCaption, "Memory over!");
    return 0;
  }
  gLoadPlugins[slot].loadWork(path, &givenPitch, &givenX, &givenY, heights, attributes, lineNumbers);
  // Heights a DMF could not hold would be compared or merged as they are.
  if (!AllSoundHeights(heights, cells)) {
    if (heights != model) free(heights);
    free(attributes);
    ShowModelMessage("Data error", "Data Destroyed!");
    return 0;
  }
  if (!same) {
    ResampleOntoWork(owner, nx, ny, minimum, pitch, heights, model);
    free(heights);
  }
  free(attributes);
  return 1;
}

}  // namespace

int LoadBasicOrMergeModel(void *owner, const char *path, float **grid) {
  gModelFileType = MODEL_FILE_NONE;
  float *model = gGridCellCount > 0 ? (float *)malloc((size_t)gGridCellCount * sizeof(float)) : nullptr;
  if (!model) {
    ShowModelMessage(gLoadMerge ? "Merge Model" : "Basic Model", "Memory over!");
    return 0;
  }
  int ok;
  if (HasSuffixNoCase(path, "DMF") || HasSuffixNoCase(path, "DMFZ"))
    ok = LoadDmfModel(owner, path, model);
  else if (HasSuffixNoCase(path, "STL"))
    ok = LoadStlModel(owner, path, model);
  else
    ok = LoadPluginModel(owner, path, model);
  if (!ok) {
    free(model);
    gModelFileType = MODEL_FILE_NONE;
    return 0;
  }
  if (grid == &gBasicHeights) {
    AdoptBasicModelGrid(model);
  } else {
    free(*grid);
    *grid = model;
  }
  return 1;
}

void ResampleGridPiecewiseLinear(int32_t srcNx, int32_t srcNy, const double srcOrigin[2], double srcPitch,
                                 const float *src, int32_t nx, int32_t ny, const double origin[2], double pitch,
                                 float *dst) {
  if (nx < 1 || ny < 1) return;
  std::fill(dst, dst + (size_t)nx * (size_t)ny, MODEL_NO_DATA);
  // A source without a whole cell covers nothing.
  if (srcNx < 2 || srcNy < 2 || !(srcPitch > 0.0)) return;
  const double p = srcPitch;
  // A node on the source's edge may lie a rounding beyond it (36 x 0.1
  // exceeds 12 x 0.3 in doubles; a float origin is not the double one).
  const double slack = p * 1e-4;
  const double firstX = srcOrigin[0] - slack, firstY = srcOrigin[1] - slack;
  const double lastX = srcOrigin[0] + (srcNx - 1) * p + slack, lastY = srcOrigin[1] + (srcNy - 1) * p + slack;
  // The cell of a position inside the source: the last node's position
  // belongs to the cell before it.
  auto cellOf = [p](double offset, int32_t count) {
    double k = std::trunc(offset / p);
    return (int32_t)std::min(std::max(k, 0.0), (double)(count - 2));
  };
  for (int32_t i = 0; i < ny; i++) {
    double y = origin[1] + i * pitch;
    if (!(y >= firstY && y <= lastY)) continue;
    int32_t m = cellOf(y - srcOrigin[1], srcNy);
    double by = y - (srcOrigin[1] + m * p);
    const float *row0 = src + (size_t)m * srcNx, *row1 = row0 + srcNx;
    float *out = dst + (size_t)i * nx;
    for (int32_t j = 0; j < nx; j++) {
      double x = origin[0] + j * pitch;
      if (!(x >= firstX && x <= lastX)) continue;
      int32_t a = cellOf(x - srcOrigin[0], srcNx);
      double bx = x - (srcOrigin[0] + a * p);
      double l00 = row0[a], l10 = row0[a + 1], l01 = row1[a], l11 = row1[a + 1];
      double value = bx + by > p ? l11 + (l11 - l01) * (bx - p) / p + (l11 - l10) * (by - p) / p
                                 : l00 + (l10 - l00) * bx / p + (l01 - l00) * by / p;
      out[j] = (float)value;
    }
    AddWorkProgress((uint32_t)nx);
    UpdateWorkProgress();
  }
}

void ResetModelLoadState() {
  gLoadMerge = 0;
  gModelFileType = MODEL_FILE_NONE;
}
