// What the shared seam files (msgbox.cpp, file.cpp) need from the side that is
// built: one implementation in *_win.cpp, one in *_posix.cpp.
#ifndef PAXLOM_PORT_PORT_INTERNAL_H
#define PAXLOM_PORT_PORT_INTERNAL_H

#include <cstddef>
#include <cstdio>

int ShowPlatformMessageBox(const char *caption, const char *text, unsigned flags);
FILE *OpenPlatformStream(const char *path, const char *mode);

int IsMessageBoxRecording();
int OpenPlatformShell(const char *path);
void PlayPlatformSystemSound(const char *alias);

// POSIX only: the host path of a program path ("\\" separators, case
// matched as Windows would). 1 done, 0 when it does not fit.
int MakeHostPath(const char *path, char *buffer, size_t capacity);

#endif
