// Stand-in for a global of the controller definition reader that the
// settings reader fills before that reader exists.
#ifndef PAXLOM_DEFS_PENDING_SETTINGS_H
#define PAXLOM_DEFS_PENDING_SETTINGS_H

extern char gControllerFilePath[260];

#endif
