// The definition-file change watch: when the user has edited the tool
// table, the default arbor file, the controller or the machine definition
// in another program, the next activation or repaint of the main window
// reads it again with a message; a file that was missing at its last read
// is reported once. A file counts as changed when its last-write time
// differs from the one its reader (or the offset write-back) stored, so each
// outside change is read exactly once.
//
// This is the portable part: which files to examine, the messages and the
// reads. The main window (ReloadChangedDefinitionFiles) calls it and does
// the window's follow-ups through gDefinitionWatchHooks.
#ifndef PAXLOM_DEFS_DEFINITION_WATCH_H
#define PAXLOM_DEFS_DEFINITION_WATCH_H

#include <cstdint>

enum DefinitionFile {
  DEFINITION_TOOL_TABLE,
  DEFINITION_ARBOR_FILE,
  DEFINITION_CONTROLLER,
  DEFINITION_MACHINE,
};

struct DefinitionWatchHooks {
  // After a changed file was read again (a DefinitionFile): the title, the
  // sounds, the tool browser and the tool in the view. Empty: nothing.
  void (*afterReload)(int file);
};
extern DefinitionWatchHooks gDefinitionWatchHooks;

// 1 when a file's last-write time is not the stored one; a file that is
// gone has changed too (its reader then finds it missing).
int HasDefinitionFileChanged(const char *path, int64_t storedTime);

// Examines the four files in order: a watched file (status 1) that has
// changed is read again after its message; a file missing at its last read
// (status -1) is reported and is not watched any more (status 0; the arbor
// file is not reported). Returns 0 without examining anything when the
// current folder is no longer the start folder, else 1. In an unattended
// job no message box is shown (nobody could answer it); the reads happen
// all the same.
int CheckDefinitionFiles();

#endif
