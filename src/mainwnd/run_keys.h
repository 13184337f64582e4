// The function keys that start runs: F5 the result-only run, F6 the tool-tip
// path, F7 the fast result run (each once an NC file is selected), F8 and F9
// the runs of sim plug-in slots 1 and 2 (when that slot is loaded, too).
// The main window's key handler posts the command this gives.
#ifndef PAXLOM_MAINWND_RUN_KEYS_H
#define PAXLOM_MAINWND_RUN_KEYS_H

#include <cstdint>

// The command id the key posts now, 0 for none.
int RunKeyCommand(uint32_t virtualKey);

#endif
