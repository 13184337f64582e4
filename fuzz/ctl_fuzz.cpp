// Controller definitions from arbitrary bytes: the reader must neither crash
// nor touch memory outside its tables, and the offset write-back of what it
// read must read back to the same tables (values that "%f" can carry: not
// beyond six decimals, not so large that a line outgrows the reader).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/offset_writeback.h"
#include "port/port.h"

namespace {
float sD[OFFSET_TABLE_SIZE][2], sH[OFFSET_TABLE_SIZE][2];
double sWork[WORK_OFFSET_COUNT][3];

// 1 when "%f" writes the value so that it reads back within rounding.
bool Carried(double v) { return std::isfinite(v) && std::fabs(v) < 1e12; }

bool Same(double a, double b) { return std::fabs(a - b) <= 1e-6 + 1e-6 * std::fabs(a); }

void CheckWriteBack() {
  for (int n = 0; n < OFFSET_TABLE_SIZE; n++) {
    sD[n][0] = gDOffsetGeom[n], sD[n][1] = gDOffsetWear[n];
    sH[n][0] = gHOffsetGeom[n], sH[n][1] = gHOffsetWear[n];
  }
  memcpy(sWork, gWorkOffsets, sizeof sWork);
  const int type = gOffsetMemoryType;
  if (!SaveToolOffsetMemory(0) || !SaveToolOffsetMemory(1) || !SaveWorkOffsetMemory()) abort();
  ReadControllerFile();
  for (int n = 1; n < OFFSET_TABLE_SIZE; n++) {
    const float *was[2] = {sD[n], sH[n]};
    const float now[2][2] = {{gDOffsetGeom[n], gDOffsetWear[n]}, {gHOffsetGeom[n], gHOffsetWear[n]}};
    for (int k = 0; k < 2; k++) {
      if (!Carried(was[k][0]) || !Carried(was[k][1])) continue;
      // Type A keeps no wear, and drops an entry whose geometry is 0.
      if (type == 1 && was[k][0] == 0) continue;
      if (!Same(was[k][0], now[k][0]) || (type != 1 && !Same(was[k][1], now[k][1]))) abort();
    }
  }
  for (int n = 1; n < WORK_OFFSET_COUNT; n++) {
    if (!Carried(sWork[n][0]) || !Carried(sWork[n][1]) || !Carried(sWork[n][2])) continue;
    for (int i = 0; i < 3; i++)
      if (!Same(sWork[n][i], gWorkOffsets[n][i])) abort();
  }
  remove((std::string(gControllerFilePath) + ".bak").c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string path = "/tmp/paxlom_ctl_fuzz_" + std::to_string(getpid()) + ".ctl";
  SetMessageBoxRecording(1);
  ClearRecordedMessageBoxes();
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s", path.c_str());
  ReadControllerFile();
  if (gControllerFileStatus == 1) CheckWriteBack();
  ResetControllerState();
  return 0;
}
