// What the shared seam files (msgbox.cpp, file.cpp, save.cpp) need from the
// side that is built: one implementation in *_win.cpp, one in *_posix.cpp.
#ifndef PAXLOM_PORT_PORT_INTERNAL_H
#define PAXLOM_PORT_PORT_INTERNAL_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

int ShowPlatformMessageBox(const char *caption, const char *text, unsigned flags);
void *MessageBoxOwner();
FILE *OpenPlatformStream(const char *path, const char *mode);

int IsMessageBoxRecording();
int OpenPlatformShell(const char *path);
void PlayPlatformSystemSound(const char *alias);

// profile.cpp: drops a lead byte whose trail byte a cut to the buffer took
// away; returns the length.
int EndOnWholeCharacter(char *text);

// file.cpp: 1 when the open being made must fail by injection; an open that
// went through is counted with CountOpenSuccess.
int TakeOpenFault();
void CountOpenSuccess();

// file_win.cpp / file_posix.cpp, for save.cpp:
// Creates a new, empty file with a unique name in folder ("" for the current
// one) and returns its path. 1 created, 0 failed.
int CreatePlatformTempFile(const char *folder, char *path, size_t capacity);
// Replaces to with from in one step, written through. 1 done, 0 failed.
int ReplacePlatformFile(const char *from, const char *to);
// Flushes what the stream's system handle holds to the disk. 1 done.
int SyncPlatformStream(FILE *stream);
// The error code of the last failed call (errno, GetLastError), to carry it
// past the clean-up of a failed save; and a full disk, for injected faults.
uint32_t GetPlatformError();
void SetPlatformError(uint32_t code);
void SetPlatformDiskFullError();

// POSIX only: the host path of a program path ("\\" separators, case
// matched as Windows would). 1 done, 0 when it does not fit.
int MakeHostPath(const char *path, char *buffer, size_t capacity);

#endif
