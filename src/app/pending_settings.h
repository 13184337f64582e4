// The application shell's headers (start-up, system information, message
// file) that the settings and definition-file readers use, in one include.
#ifndef PAXLOM_APP_PENDING_SETTINGS_H
#define PAXLOM_APP_PENDING_SETTINGS_H

#include <cstdint>

#include "app/sysinfo.h"  // gProgramBits, gProcessorCount, gOsVersionCode

// The command line's values (file choices, given-flags, batch job).
#include "app/command_line.h"

// gEnglishUi
#include "app/menus.h"

#endif
