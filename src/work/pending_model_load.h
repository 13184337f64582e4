// The size and load entries of the load plug-ins, which the basic and merge
// model loader calls, until the plug-in loader lands. No slot is filled
// before then (gLoadPluginModules stays null), so a model of a plug-in's
// kind is refused as a file of no known kind.
#ifndef PAXLOM_WORK_PENDING_MODEL_LOAD_H
#define PAXLOM_WORK_PENDING_MODEL_LOAD_H

#include "app/pending_cmdline.h"  // gLoadPluginModules, gLoadPluginSuffixes, MatchPluginSuffix
#include "app/plugin_api.h"

extern PxLoadGetWorkSizeFn gLoadPluginGetWorkSize[3];
extern PxLoadLoadWorkFn gLoadPluginLoadWork[3];

#endif
