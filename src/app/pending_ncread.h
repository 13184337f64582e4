// Stand-ins for application-shell state and functions that the NC source
// uses before their owners land: the language flag, the editor link, the
// progress counter and the read plug-in slots.
#ifndef PAXLOM_APP_PENDING_NCREAD_H
#define PAXLOM_APP_PENDING_NCREAD_H

#include <cstdint>

#include "app/pending_settings.h"
#include "app/plugin_api.h"
#include "app/progress.h"  // AddProgress

extern int32_t gEditorLinked;
extern int32_t gEditorCanJump;
void StepEditorLine(int32_t kind, int32_t line);
void JumpEditorToLine(int32_t kind, int32_t line, int32_t position);


// Read plug-in slots (module non-null = in use); only the entries the NC
// source calls are held here.
struct ReadPlugin {
  void *module;
  PxReadTotalBlockFn totalBlock;
  PxReadPathFn path;
};
extern ReadPlugin gReadPlugins[3];
extern int32_t gReadPluginIndex;  // -1 = the built-in NC reader

#endif
