// Shared set-up of the DMF tests: the grid test state plus the file and load
// globals, a hand-made file builder and the load sequence of the main window.
#ifndef PAXLOM_TESTS_WORK_DMF_TEST_SUPPORT_H
#define PAXLOM_TESTS_WORK_DMF_TEST_SUPPORT_H

#include <cstring>
#include <string>

#include "defs/settings.h"
#include "grid_test_support.h"
#include "app/command_line.h"
#include "work/dmf.h"

inline void ResetDmfTestState() {
  ResetGridTestState();
  ResetDmfState();
  gDmfSaveLevel = 1;
  gSaveIntegerDmf = 0;
  gLoadTilt = 0;
  gLoadTiltAxis = 0;
  for (double &c : gLoadTiltCentre) c = 0.0;
  gLoadTiltAngle = 0.0;
  gLoadTiltSin = 0.0;
  gLoadTiltCos = 1.0;
}

class DmfTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetDmfTestState();
  }
  void TearDown() override {
    ResetDmfTestState();
    ScratchFolderTest::TearDown();
  }
};

// A file written byte by byte.
struct DmfBytes {
  std::string bytes;
  template <typename T>
  DmfBytes &Put(T value) {
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    return *this;
  }
  // The 156-byte header with an identity transform at (ox, oy, 0).
  static DmfBytes Header(int32_t nx, int32_t ny, double pitch, double unit, int32_t level, int32_t form,
                         double ox = 0.0, double oy = 0.0) {
    DmfBytes b;
    b.bytes = "PAXLOM          ";
    double t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, ox, oy, 0};
    for (double v : t) b.Put(v);
    b.Put(nx).Put(ny).Put((int32_t)2).Put(pitch).Put(pitch).Put(unit).Put(level).Put(form);
    return b;
  }
};

template <typename T>
T ValueAt(const std::string &bytes, size_t offset) {
  T v{};
  if (offset + sizeof v <= bytes.size()) memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// A plain block the way the model set-up makes one (state 1).
inline int MakeBlock(int nx, int ny, double pitch, double top, double bottom) {
  if (!BuildGrid(nx, ny, pitch)) return 0;
  gWorkTopZ = top;
  gWorkBaseZ = bottom;
  gWorkState = WORK_STATE_EMPTY;
  ResetHeightMap();
  ClearAttributeLayers();
  ClearLineNumberLayer();
  return 1;
}

// The main window's load of a DMF file without tilt; the reader's result.
inline int LoadDmf(const std::string &path) {
  if (!OpenDmfForRead(path.c_str())) return 0;
  double origin[3];
  int32_t nx = 0, ny = 0;
  int r = ReadDmfHeader(origin, &nx, &ny);
  if (r != 1) {
    CloseDmfFile();
    return r;
  }
  gWorkOriginX = origin[0];
  gWorkOriginY = origin[1];
  gWorkBaseZ = origin[2];
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  gWorkBoxMin[0] = origin[0];
  gWorkBoxMin[1] = origin[1];
  gWorkBoxMin[2] = origin[2];
  if (!AllocateWorkGridLayers(0)) {
    CloseDmfFile();
    return 0;
  }
  gGridAllocated = 1;
  r = ReadDmfBody();
  CloseDmfFile();
  ResetHeightMap();
  return r;
}

// The main window's tilted load; the first failing result.
inline int LoadTiltedDmf(const std::string &path) {
  if (!OpenDmfForRead(path.c_str())) return 0;
  int r = ScanTransformedDmf();
  if (r == 1) {
    r = AllocateWorkGridLayers(0);
    gGridAllocated = r;
    if (r) r = RasteriseTransformedDmf();
  }
  CloseDmfFile();
  ResetHeightMap();
  ClearLineNumberLayer();
  ClearAttributeLayers();
  return r;
}

#endif
