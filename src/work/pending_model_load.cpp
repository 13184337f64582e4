// Stand-in definitions; see pending_model_load.h.
#include "work/pending_model_load.h"

PxLoadGetWorkSizeFn gLoadPluginGetWorkSize[3];
PxLoadLoadWorkFn gLoadPluginLoadWork[3];
