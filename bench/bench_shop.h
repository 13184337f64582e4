// The shop of the run benchmarks: every setting, table and run value at its
// start, no sounds or progress window, "threadnc" as given, and tool 1 a
// flat mill of the given diameter with 30 mm of flute, changed directly.
#ifndef PAXLOM_BENCH_BENCH_SHOP_H
#define PAXLOM_BENCH_BENCH_SHOP_H

#include "app/command_line.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"

inline void ResetBenchShop(int threads, float diameter) {
  ResetSettingsState();
  ResetDefineSettingsState();
  ResetControllerState();
  ResetMachineState();
  ResetToolTableState();
  ResetCurrentToolState();
  ResetNcSourceState();
  ResetRunState();
  gSoundOn = 0;
  gProgressBar = 0;
  gNcThreadCount = threads;
  gNcWorkerCount = threads > 0 ? threads - 1 : 0;
  AllocateToolTables();
  gToolRecords[1] = ToolRecord{};
  gToolRecords[1].defined = 1;
  gToolRecords[1].kind = TOOL_KIND_FLAT;
  gToolRecords[1].diameter = diameter;
  gToolRecords[1].cuttingLength = 30.0f;
  gAtcType = ATC_TYPE_DIRECT;
}

#endif
