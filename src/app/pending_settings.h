// Stand-ins for globals and functions of the application shell (start-up,
// system information, message file, colour dialog) that the
// settings and definition-file readers use before those parts exist.
// Values are the owners' documented initial values.
#ifndef PAXLOM_APP_PENDING_SETTINGS_H
#define PAXLOM_APP_PENDING_SETTINGS_H

#include <cstdint>

#include "app/sysinfo.h"  // gProgramBits, gProcessorCount, gOsVersionCode

// The command line's values (file choices, given-flags, batch job).
#include "app/command_line.h"

// gEnglishUi
#include "app/menus.h"

// Colour dialog: every active colour into its editing copy, and back.
void CopyColorsToEdit();
void RestoreColorsFromEdit();

#endif
