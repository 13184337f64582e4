// The synchronisation plug-in's slot that the panel's GET and PUT boxes
// test, until the plug-in loader lands.
#ifndef PAXLOM_APP_PENDING_OVERLAY_H
#define PAXLOM_APP_PENDING_OVERLAY_H

#include "app/plugin_api.h"

struct SyncPlugin {
  void *module;  // null: not loaded
  PxSyncInitFn init;
  PxSyncGetNameFn getName;
  PxSyncTablesFn get;
  PxSyncTablesFn put;
  PxSyncFreeFn free;
};
extern SyncPlugin gSyncPlugin;

#endif
