// Shared set-up of the tests of the work commands: the grid, the command
// line, the work commands and the main window at their start values, with
// the English texts.
#ifndef PAXLOM_TESTS_MAINWND_WORK_COMMAND_SUPPORT_H
#define PAXLOM_TESTS_MAINWND_WORK_COMMAND_SUPPORT_H

#include "../work/grid_test_support.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"

inline void ResetWorkCommandTestState() {
  ResetGridTestState();
  ResetCommandLineState();
  ResetWorkCommandState();
  ResetMainWindowState();
  gEnglishUi = 1;
}

#endif
