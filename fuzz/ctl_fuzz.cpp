// Controller definitions from arbitrary bytes: the reader must neither crash
// nor touch memory outside its tables.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "port/port.h"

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
  ResetControllerState();
  return 0;
}
