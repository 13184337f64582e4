// DMF readers on arbitrary bytes: the straight load, the tilted load and the
// heights alone, each from the start of the input, with the caller's
// allocation in between as the load commands do it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "port/port.h"
#include "work/dmf.h"
#include "work/work_grid.h"

namespace {
// Larger grids are sound input but only cost the fuzzer memory.
const int64_t kMaxFuzzCells = 1 << 18;

int OpenInput(const uint8_t *data, size_t size) {
  CloseDmfFile();
  gDmfFile = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  return gDmfFile != nullptr;
}

void SizeGrid(int32_t nx, int32_t ny) {
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
}

int AllocateFor(int32_t nx, int32_t ny) {
  if ((int64_t)nx * ny > kMaxFuzzCells) return 0;
  SizeGrid(nx, ny);
  if (!AllocateWorkGridLayers(0)) return 0;
  gGridAllocated = 1;
  return 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  SetMessageBoxRecording(1);
  ResetWorkGridState();
  ResetDmfState();

  double origin[3];
  int32_t nx = 0, ny = 0;
  if (OpenInput(data, size) && ReadDmfHeader(origin, &nx, &ny) == 1 && AllocateFor(nx, ny)) {
    gWorkOriginX = origin[0];
    gWorkOriginY = origin[1];
    ReadDmfBody();
  }

  ResetWorkGridState();
  gLoadTilt = 1;
  gLoadTiltAxis = data[0] % 3;
  gLoadTiltSin = 0.6;
  gLoadTiltCos = 0.8;
  if (OpenInput(data, size) && ScanTransformedDmf() == 1) {
    int32_t tx = gGridCountX, ty = gGridCountY;
    if (AllocateFor(tx, ty)) RasteriseTransformedDmf();
  }
  gLoadTilt = 0;

  if (size >= 120) {
    int32_t counts[2];
    memcpy(counts, data + 112, sizeof counts);
    int64_t cells = (int64_t)counts[0] * counts[1];
    if (counts[0] > 0 && counts[1] > 0 && cells <= kMaxFuzzCells && OpenInput(data, size)) {
      float *out = (float *)malloc((size_t)cells * sizeof(float));
      double pitch = 0;
      if (out) ReadDmfHeights(counts[0], counts[1], &pitch, out);
      free(out);
    }
  }

  CloseDmfFile();
  ResetWorkGridState();
  ClearRecordedMessageBoxes();
  return 0;
}
