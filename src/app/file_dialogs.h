// The common open dialog of definition files and work models
// (ShowOpenFileDialog): its filters and titles in both languages with the
// load plug-ins' file types appended, the filter index remembered per kind
// and, for work and basic models, as the load format; and the OK button
// renamed for a load of a special purpose (tilt, reverse, basic model,
// merge). The common save dialog (ShowSaveFileDialog) of work models, NC
// output and images: its filters and titles, the save plug-ins' types after
// the work model's, the filter index remembered per kind and, for work
// models, as the save format. The NC open dialog is nc_file_dialog.h.
//
// The dialog itself is file_dialogs_win.cpp. A test may answer it in either
// build (SetOpenFileResponder); without an answerer the native build
// cancels it. Everything else is here and tested in both builds.
#ifndef PAXLOM_APP_FILE_DIALOGS_H
#define PAXLOM_APP_FILE_DIALOGS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum OpenFileKind : int {
  OPEN_KIND_TOOL_TABLE = 0,
  OPEN_KIND_CONTROLLER = 1,
  OPEN_KIND_WORK = 2,
  OPEN_KIND_OUTPUT_NC = 3,
  OPEN_KIND_MACHINE = 4,
  OPEN_KIND_BASIC_MODEL = 5,
  OPEN_KIND_COUNT = 6,
};

enum SaveFileKind : int {
  SAVE_KIND_WORK = 1,
  SAVE_KIND_NC = 2,
  SAVE_KIND_IMAGE = 3,
  SAVE_KIND_COUNT = 3,
};

// Folder and path buffers of the open dialog hold this many bytes.
enum : int { FILE_DIALOG_PATH_SIZE = 256 };

extern int32_t gOpenFilterIndex[OPEN_KIND_COUNT];  // 1-based, per kind
// The filter index of the last work or basic model chosen: 1 DMF, 2 STL,
// 3 either, 4 and up the load plug-ins.
extern int32_t gLoadFormat;
extern int32_t gSaveFilterIndex[SAVE_KIND_COUNT];  // 1-based, of kinds 1 to 3
// The filter index of the last work model saved: 1 DMF, 2 STL text, 3 STL
// binary Intel order, 4 STL binary Motorola order, 5 VRML facets, 6 VRML
// grid points, 7 and up the save plug-ins.
extern int32_t gSaveFormat;
// The open dialog chooses a basic model (set by the basic-model command
// while it shows the dialog).
extern int32_t gLoadBasicModel;

// 1 with the chosen file's path in path and its folder (up to the last
// "\") in folder; 0 when cancelled, with path, folder and the remembered
// index as they were. Blocks while the dialog is open.
int ShowOpenFileDialog(WindowHandle owner, int kind, char *folder, char *path);

// The kind's filter as the dialog takes it: description and pattern
// entries separated by NULs, ended by two NULs, the load plug-ins' types
// after those of kinds 2 and 5. Returns its length without the two NULs
// (0 when the kind is unknown).
size_t BuildOpenFileFilter(int kind, char *out, size_t capacity);
// The dialog's title; null for the system's own.
const char *GetOpenFileTitle(int kind);
// The OK button's text for the first purpose set (tilt, reverse, basic
// model, merge); null when none is, and the dialog needs no hook.
const char *GetFileDialogOkText();
// What a choice leaves: path, folder and the remembered filter index.
void TakeOpenFileChoice(int kind, const char *chosen, int filterIndex, char *folder, char *path);

// 1 with the path to write in path (in: the proposed name) and its folder
// in folder (in: where the dialog starts); the user was asked before an
// existing file is overwritten. 0 when cancelled, with path, folder and the
// remembered index as they were.
int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path);
// The save kind's filter, as BuildOpenFileFilter's; 0 for an unknown kind.
size_t BuildSaveFileFilter(int kind, char *out, size_t capacity);
const char *GetSaveFileTitle(int kind);
// The suffix ("STL") of the filter's entry index (1 first); empty when its
// pattern has none or several.
void FilterEntrySuffix(const char *filter, int index, char *out, size_t capacity);
// A file name whose suffix is that of one of the filter's types takes the
// suffix of the entry filterIndex instead (the file is written as that
// type). 1 changed; 0 left as it is (no such suffix, already that one, an
// entry without a suffix, or no room).
int SwapTypeSuffix(const char *filter, int filterIndex, char *name, size_t capacity);
// The save format of a work filter index: 1 to 6 themselves, a plug-in's
// type 7 + its slot (the filter lists the loaded slots only).
int SaveFormatOfFilterIndex(int filterIndex);

// Tests: answers every open dialog in place of the user. Gives 1 with the
// path (and the filter index) to choose, or 0 to cancel. Null (the
// default): the dialog is shown (Windows) or cancelled (natively).
typedef int (*OpenFileResponder)(int kind, char *path, size_t capacity, int *filterIndex);
void SetOpenFileResponder(OpenFileResponder responder);

// Tests: answers every save dialog as SetOpenFileResponder's does (path
// holds the proposed name on the way in).
typedef int (*SaveFileResponder)(int kind, char *path, size_t capacity, int *filterIndex);
void SetSaveFileResponder(SaveFileResponder responder);

// The dialog itself (file_dialogs_win.cpp; file_dialogs_posix.cpp
// cancels): 1 with the chosen path and filter index.
int RunOpenFileDialog(WindowHandle owner, int kind, const char *folder, char *path, size_t capacity,
                      int *filterIndex);

// Windows only: the system's open dialog with this filter and title (the OK
// button renamed while GetFileDialogOkText gives a text); 1 with the chosen
// path and filter index.
int RunSystemOpenDialog(WindowHandle owner, const char *filter, const char *title, const char *folder, char *path,
                        size_t capacity, int32_t *filterIndex);

// The save dialog itself (file_dialogs_win.cpp; _posix.cpp cancels): 1 with
// the chosen path and filter index.
int RunSaveFileDialog(WindowHandle owner, int kind, const char *folder, char *path, size_t capacity,
                      int *filterIndex);

void ResetFileDialogState();

#endif
