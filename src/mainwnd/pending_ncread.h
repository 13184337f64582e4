// Stand-ins for run state that the NC source and the stop test use before the
// run driver lands.
#ifndef PAXLOM_MAINWND_PENDING_NCREAD_H
#define PAXLOM_MAINWND_PENDING_NCREAD_H

#include <cstdint>

#include "mainwnd/pending_tools.h"

extern int32_t gStopRequest;  // one-shot stop before the next block

#endif
