// Stand-ins for the application-shell services that the cutting run calls
// (progress, message pumping, the run log, result files and the command-line
// state), until their owners land. They do nothing.
#ifndef PAXLOM_APP_PENDING_RUN_H
#define PAXLOM_APP_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "app/pending_settings.h"

extern int32_t gPumpMessages;        // dispatch waiting messages during long work
extern int32_t gCommandLineRunMode;  // -X mode, -1 none
extern int32_t gNoOpenResults;       // do not open result files with the shell
extern int32_t gNoOpenReports;       // do not open report files with the shell
extern int32_t gExitAfterRun;        // the command-line job ends the program

void OpenProgressForRun(const char *path, const char *caption);
void UpdateProgressForRun(int32_t argument);
void UpdateSubProgramProgress(int32_t argument);
void CloseProgressForRun();
uint32_t GetProgress();
void PumpMessages();

// Run log "paxlom.log" of unattended runs.
void OpenLogFile();
void AppendLogLine(const char *text);

// Opens for appending (append 1) or writing; null when it fails.
FILE *OpenFileForWriteOrAppend(const char *path, int32_t append);

// The NC input of a read plug-in; 1 opened.
int32_t DefineToolFromPathReader();

// Drive and folder of the path with the trailing "\" into out (260 bytes).
void GetDirectoryOfPath(const char *path, char *out);

void ResetPendingAppForRun();

#endif
