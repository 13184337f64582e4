// Small shell services: the parts of a path, opening an output file with its
// folder created on demand, the frame adjustment used with desktop
// composition, the point-in-rectangle test of the panel clicks and the end
// of the view spin. Every text result is bounded by the capacity given.
#ifndef PAXLOM_APP_TITLE_PATHS_H
#define PAXLOM_APP_TITLE_PATHS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "view/view_state.h"  // WindowHandle

// The file name of the path, with its extension when withExtension is set.
void GetFileNameOfPath(const char *path, int withExtension, char *out, size_t capacity);
// Drive and folder of the path, with the trailing separator ("" for a bare name).
void GetDirectoryOfPath(const char *path, char *out, size_t capacity);
// Everything before the last backslash ("" when there is none).
void TrimPathToFolder(const char *path, char *out, size_t capacity);

// Opens for appending (append 1) or writing. When the folder is missing and
// named, it is created (one level) and the open is tried once more. A failure
// shows "Write protect" with the path as caption when showMessage is set (in
// batch mode it goes to the run log: nobody could answer a box).
// The caller closes the stream.
FILE *OpenFileForWriteOrAppend(int append, const char *path, const char *folder, int showMessage);
// The same for writing a file whole: a save stream (port.h) that replaces
// the file only when the caller completes it with CloseSaveStream.
FILE *OpenFileForSaving(const char *path, const char *folder, int showMessage);
// The same for appending a report whole: what the caller writes is added to
// the file in one write when it completes the stream with CloseSaveStream,
// so that reports of jobs appending to one file at once stay apart.
FILE *OpenFileForAppending(const char *path, const char *folder, int showMessage);

// x, y correction of the frame by the version code and the border (half the
// width difference of window and client area).
void GetFrameAdjust(int32_t versionCode, int32_t border, int32_t *x, int32_t *y);

// 1 when gCursorPos lies in [left, right) x [top, bottom).
int IsMouseInRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Ends the continued turning after a drag: the class cursor back to the
// arrow, the timer killed, gSpinActive cleared (title_win.cpp; natively only
// the flag).
void StopViewSpin(WindowHandle window, uintptr_t timerId);

#endif
