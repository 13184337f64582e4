// The state a benchmark run starts from: settings, definitions, the NC
// source and the run back at their start values.
#ifndef PAXLOM_BENCH_BENCH_SHOP_H
#define PAXLOM_BENCH_BENCH_SHOP_H

#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"

inline void ResetBenchShop() {
  ResetSettingsState();
  ResetDefineSettingsState();
  ResetControllerState();
  ResetMachineState();
  ResetToolTableState();
  ResetCurrentToolState();
  ResetNcSourceState();
  ResetRunState();
}

#endif
