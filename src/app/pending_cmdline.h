// Stand-ins for globals and functions of parts that the command line and the
// batch job use before their owners land: the plug-in slots and suffix test,
// the main window's panel font, the save result, the process exit code and
// the output-file opener. Values are the owners'
// documented initial values.
#ifndef PAXLOM_APP_PENDING_CMDLINE_H
#define PAXLOM_APP_PENDING_CMDLINE_H

#include <cstdint>
#include <cstdio>

#include "mainwnd/run_driver.h"  // gExitCode

// Plug-in slots: a module that is not null means the slot is in use.
extern void *gLoadPluginModules[3];
extern char gLoadPluginSuffixes[3][10];
extern void *gSavePluginModules[3];
extern char gSavePluginSuffixes[3][10];
extern int32_t gModPluginCount;
extern int32_t gModPluginSlotByName[4];  // "pxmod", "pxmod1".."pxmod3": 1-based slot, 0 none
// 1 when the module is loaded and the name ends (case-insensitively) in one of
// the ";"-separated suffixes of the list.
int MatchPluginSuffix(const void *module, const char *name, const char *suffixList);

// Main window: the panel font's height (0: chosen at WM_CREATE).
extern int32_t gPanelFontHeight;

// Save command: 1 written, 0 write error, -9 out of resources, -99 no
// compression.
extern int32_t gSaveResult;

// Process exit code: -1 when an exiting command-line run was aborted.

#endif
