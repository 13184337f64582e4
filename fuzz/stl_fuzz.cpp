// STL import on arbitrary bytes: the kind test, then the bounding box,
// rasterisation into the work, a basic or merge model and the wire frame,
// through both the text and the binary reader (the detected kind, or one
// chosen by the first byte when none is detected), with and without a tilt.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "defs/define_settings.h"
#include "port/port.h"
#include "work/model_load.h"
#include "work/stl_import.h"
#include "work/work_grid.h"

namespace {
// Larger grids are sound input but only cost the fuzzer memory.
const int32_t kMaxFuzzCells = 1 << 12;

char gInputPath[260];

void RemoveInput() { RemoveFile(gInputPath); }

// The readers take a file: the input goes to one temporary file per process.
int WriteInput(const uint8_t *data, size_t size) {
  if (!gInputPath[0]) {
    if (!CreateTempFile(gInputPath, sizeof gInputPath)) return 0;
    atexit(RemoveInput);
  }
  FILE *f = OpenStream(gInputPath, "wb");
  if (!f) return 0;
  int ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

void IgnoreOutline(const ScreenPoint *, void *) {}

void ImportAs(int32_t kind, int32_t otherKind, uint8_t flags) {
  ResetWorkGridState();
  if (ScanStlBounds(nullptr, kind, gInputPath) != 1 || gGridCellCount > kMaxFuzzCells) return;
  if (!AllocateWorkGridLayers(1)) return;
  gGridAllocated = 1;
  CalculateWorkZ(nullptr, kind, gInputPath);
  FilterStlSlits();
  std::vector<float> model((size_t)gGridCellCount);
  gLoadMerge = flags & 1;
  CalculateBasicOrMergeZ(nullptr, model.data(), kind, gInputPath);
  gLoadMerge = 0;
  RasterizeStlToGrid(nullptr, otherKind, gInputPath, model.data(), 0.0f);
  DrawStlWireframe(kind, gInputPath, IgnoreOutline, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || !WriteInput(data, size)) return 0;
  SetMessageBoxRecording(1);
  gWorkPitchSetting = 1.0;
  gWorkPitchAuto = 1;
  gAutoPitchCells = kMaxFuzzCells;
  gMinWorkPitch = 0.001;
  uint8_t flags = data[0];
  gLoadTilt = (flags & 0x80) ? 1 : 0;
  gLoadTiltAxis = flags % 3;
  gLoadTiltSin = 0.6;
  gLoadTiltCos = 0.8;

  int32_t kind = DetectStlKind(gInputPath);
  if (kind == STL_KIND_NONE) kind = STL_KIND_TEXT + flags % 3;
  ImportAs(kind, kind == STL_KIND_TEXT ? STL_KIND_BINARY_INTEL : STL_KIND_TEXT, flags);

  gLoadTilt = 0;
  ResetWorkGridState();
  ClearRecordedMessageBoxes();
  return 0;
}
