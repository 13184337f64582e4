// Resets every global the tool readers and the current tool touch, so each
// test starts from the readers' defaults.
#ifndef PAXLOM_TESTS_DEFS_TOOL_TEST_SUPPORT_H
#define PAXLOM_TESTS_DEFS_TOOL_TEST_SUPPORT_H

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/comment_tools.h"
#include "view/tool_panel.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

inline void ResetToolGlobals() {
  ResetToolTableState();
  ResetCurrentToolState();
  ResetDefineSettingsState();
  ResetMachineState();
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
  ResetWorkGridState();
  ResetRunState();
  gBatchMode = 0;
  gEnglishUi = 0;
  gCommandLineTool = 0;
  ResetCommentToolState();
  ResetToolPanelState();
}

#endif
