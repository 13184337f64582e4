// Feeds arbitrary bytes to the tool table reader and, through an "ATL" item,
// to the arbor file reader; both must stay inside their input and leave only
// finite values in the current tool.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "port/port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static int ready = 0;
  static char ttl[64], atl[64];
  if (!ready) {
    SetMessageBoxRecording(1);
    gBatchMode = 1;
    snprintf(ttl, sizeof ttl, "/tmp/paxlom_fuzz_%d.ttl", (int)getpid());
    snprintf(atl, sizeof atl, "/tmp/paxlom_fuzz_%d.atl", (int)getpid());
    gMaxMagazine = 40;
    ready = 1;
  }
  // The first half goes to the table, the rest to the arbor file that the
  // table's header names.
  size_t half = size / 2;
  FILE *f = fopen(ttl, "wb");
  if (!f) return 0;
  fprintf(f, "ATL %s\n", atl);
  fwrite(data, 1, half, f);
  fclose(f);
  f = fopen(atl, "wb");
  if (!f) return 0;
  fwrite(data + half, 1, size - half, f);
  fclose(f);
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", ttl);
  ReadToolTable();
  if (!std::isfinite(gCutRadius) || !std::isfinite(gCutCornerCentreHeight) || !std::isfinite(gArborTopHeight))
    abort();
  ClearRecordedMessageBoxes();
  return 0;
}
