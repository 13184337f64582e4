// Stand-ins for application-shell state and functions that the NC source
// uses before their owners land: the language flag, the editor link, the
// progress counter, the read plug-in slots and the pxnccom slot.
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

// The pxnccom slot (module non-null = loaded), entries in slot order. No
// library is loaded into it yet: the tools of comments and files are never
// asked for.
struct NcComPlugin {
  void *module;
  PxNcComInitFn init;
  PxNcComToolFn tool;
  PxNcComToolFn toolFile;
  PxNcComToolLenFn toolLen;
  PxNcComToolLenFn toolLenFile;
  PxNcComArborFn arbor;
  PxNcComArborFn arborFile;
  PxNcComFreeFn free;
};
extern NcComPlugin gNcComPlugin;

#endif
