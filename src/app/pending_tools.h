// Application-shell globals that the tool table reader and the current tool
// read, declared here until the shell lands.
#ifndef PAXLOM_APP_PENDING_TOOLS_H
#define PAXLOM_APP_PENDING_TOOLS_H

#include <cstdint>

#include "app/pending_settings.h"

void ResetPendingAppForTools();

#endif
