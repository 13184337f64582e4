// Stand-ins for settings globals the NC reading code needs before their owner
// lands. Values are the owners' documented defaults.
#ifndef PAXLOM_DEFS_PENDING_NCREAD_H
#define PAXLOM_DEFS_PENDING_NCREAD_H

#include <cstdint>

extern char gControllerFilePath[260];  // "CONTROLLER_TABLE", default "zezad.ctl"
extern int32_t gProgressBar;           // "PROGRESS BAR", initial 1

#endif
