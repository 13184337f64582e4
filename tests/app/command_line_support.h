// A made-up outside world for the command-line parser and the batch job:
// a few files that open, one shortcut, plug-in suffixes; and a reset of every
// value the parser writes.
#ifndef PAXLOM_TESTS_APP_COMMAND_LINE_SUPPORT_H
#define PAXLOM_TESTS_APP_COMMAND_LINE_SUPPORT_H

#include <cstring>

#include "app/command_line.h"
#include "app/pending_cmdline.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

inline int FakeCanOpen(const char *path) {
  static const char *const kFiles[] = {"part.nc", "p.nc", "my part.nc"};
  for (const char *f : kFiles)
    if (strcmp(path, f) == 0) return 1;
  return 0;
}
inline int FakeLongPath(const char *, char *, size_t) { return 0; }
inline int FakeShortcut(char *path, size_t capacity) {
  if (strcmp(path, "short.lnk") != 0 || capacity < 9) return 0;
  strcpy(path, "real.ttl");
  return 1;
}

inline CommandLineEnvironment FakeEnvironment() {
  CommandLineEnvironment env{};
  env.canOpen = FakeCanOpen;
  env.getLongPath = FakeLongPath;
  env.resolveShortcut = FakeShortcut;
  env.loadSuffixes[0] = ".ABC";
  env.saveSuffixes[1] = ".XYZ";
  env.modPluginCount = 1;
  env.modSlotByName[1] = 2;  // "pxmod1" went to slot 2
  env.osVersionCode = 75;
  return env;
}

inline void ResetCommandLineWorld() {
  ResetCommandLineState();
  ResetDefineSettingsState();
  ResetSettingsState();
  gToolTablePath[0] = gControllerFilePath[0] = gMachineFilePath[0] = gNcFilePath[0] = 0;
  for (int i = 0; i < 3; i++) {
    gControlPoint[i] = gWorkBoxMax[i] = gWorkBoxMin[i] = -7;
    gMoveWorkAmount[i] = gMoveWorkMinimum[i] = 0;
  }
  gWorkPitch = gWorkPitchSetting = 1.0;
  gMovePitch = 0.5;
  gPanelFontHeight = 0;
  gExitCode = 0;
  gAlarmCode = 0;
  gSaveResult = 1;
  gNcErrorCode = 0;
  gWorkState = 0;
}

inline void ParseFake(const char *line) {
  CommandLineEnvironment env = FakeEnvironment();
  ParseCommandLineIn(line, &env);
}

#endif
