// The common open dialog of NC data (ShowOpenNcDialog): its title and
// filter in both languages, a first entry with the user's own pattern
// ([NCdata] "Target_NCfile"), the read plug-ins' file types appended and the
// chosen filter index remembered. The dialog itself is nc_file_dialog_win.cpp;
// natively it is cancelled unless a test answers it.
#ifndef PAXLOM_APP_NC_FILE_DIALOG_H
#define PAXLOM_APP_NC_FILE_DIALOG_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern int32_t gNcFilterIndex;  // 1-based

// 1 with the chosen file in path (256 bytes: in, the pattern of the first
// entry; out, the file) and its folder (up to the last "\") in folder; 0
// when cancelled, with both and the index as they were.
int ShowOpenNcDialog(WindowHandle owner, char *folder, char *path);

// The filter as the dialog takes it: entries separated by NULs, ended by two
// NULs. Returns its length without those (0 when it does not fit).
size_t BuildNcFileFilter(const char *userPattern, char *out, size_t capacity);
const char *GetNcDialogTitle();

// Provided by nc_file_dialog_win.cpp / _posix.cpp: 1 with the file in path.
int RunNcFileDialog(WindowHandle owner, const char *folder, const char *filter, char *path, size_t capacity,
                    int32_t *filterIndex);
// Tests: answers the dialog (1 with path and index chosen, 0 cancel); null
// shows it (Windows) or cancels it (natively).
typedef int (*NcDialogResponder)(const char *filter, char *path, size_t capacity, int32_t *filterIndex);
extern NcDialogResponder gNcDialogResponder;

#endif
