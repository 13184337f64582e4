// The process command line: input files, start-up values and the unattended
// job (run mode, batch edits, output) that the batch driver (batch_job.h)
// replays later.
//
// `ParseCommandLine` runs once from WinMain, before the settings and the
// definition files are read, so the files it names are the ones read; the
// readers respect the given-flags below. It touches the file system only
// through a `CommandLineEnvironment` (file probe, long names, shortcuts,
// plug-in suffixes), so tests hand it a made-up one. It shows no message:
// what it had to reject is collected in `gCommandLineProblems`, which the
// batch driver writes to the run log once the log folder is known.
#ifndef PAXLOM_APP_COMMAND_LINE_H
#define PAXLOM_APP_COMMAND_LINE_H

#include <cstddef>
#include <cstdint>

// ---- File choices (paths of the definition files live with their readers:
// gToolTablePath, gControllerFilePath, gMachineFilePath, gNcFilePath) ----
extern char gSettingsFileName[260];  // "paxlom.ini"
extern int32_t gSettingsFileGiven;
extern char gColorFilePath[260];
extern int32_t gColorFileGiven;
extern int32_t gToolTableGiven;
extern int32_t gControllerFileGiven;
extern int32_t gMachineFileGiven;
extern char gWorkFilePath[260];
extern int32_t gWorkFileGiven;  // a work model (file, block, tilted or reversed load) was given
extern int32_t gNcFileGiven;
extern char gBasicModelPath[260];  // a basic model named on the command line, resolved by the settings
extern char gMergeModelPath[260];
extern char gWorkOutputPath[256];
// 0 none, 1 DMF (or DMFZ), 2 STL text, 3 STL binary, 4 STL binary of the
// other byte order, 5 VRML, 6 VRML elevation grid, 7-9 save plug-in slot 0-2.
extern int32_t gWorkOutputKind;

// ---- Work-model load modifiers ----
extern int32_t gLoadTilt;
extern int32_t gLoadTiltAxis;  // 0 X, 1 Y, 2 Z
extern double gLoadTiltCentre[3];
extern double gLoadTiltAngle;  // degrees
extern double gLoadTiltSin, gLoadTiltCos;
extern int32_t gLoadReverse;
extern int32_t gTurnOverKind;  // 1 reverse in X, 2 in Y
extern int32_t gTurnOverKeepMark, gTurnOverKeepPen, gTurnOverKeepDirection;
extern int32_t gWorkBoxGiven;  // the box itself is gWorkBoxMax / gWorkBoxMin

// ---- Start-up values ----
extern int32_t gControlPointGiven;
extern int32_t gPitchGiven;  // -P gave the work and move pitch
extern int32_t gIdealProcessor;  // -1: not given
extern int32_t gPanelFontHeight;  // 0: the main window chooses it
extern int32_t gWindowPlacementGiven;
extern int32_t gCommandLineTool;  // "-T file,n": n > 0 becomes the current tool

// ---- The job ----
enum CommandLineRunMode : int32_t {
  CMDLINE_RUN_NONE = -1,
  CMDLINE_RUN_REAL = 2,
  CMDLINE_RUN_SKIP = 3,
  CMDLINE_RUN_RESULT = 4,
  CMDLINE_RUN_RESULT_EXIT = 5,
  CMDLINE_RUN_BATCH = 6,
  CMDLINE_RUN_OPTIMIZE = 7,
};
extern int32_t gCommandLineRunMode;  // CommandLineRunMode, -1 or 0-7
extern int32_t gCommandLineFast;
extern int32_t gCommandLineSimPlugin;  // 0 none, 1-3
extern int32_t gNoOpenResults;
extern int32_t gNoOpenReports;
extern int32_t gExitAfterRun;
extern int32_t gReportRequest;  // 0, 1, 5, 6
extern int32_t gReportAfterRun;
extern int32_t gBatchOffsetKind;     // 0 none; 1-3, 11, 12, 21-23
extern int32_t gBatchMergeSide;      // 0 none; +1 higher, -1 lower
extern int32_t gBatchMoveKind;       // 0 none; 1 by the vector, 2 to the point
extern int32_t gBatchRotateKind;     // 0 none; 1-5
extern int32_t gBatchPaintKind;      // 0 none; 1 paint all, 2 strip
extern int32_t gBatchPeelPen;        // 0 none; pen 1-7, 8 all
extern int32_t gBatchPluginCommand;  // 0 none; mod plug-in slot 1-3
extern int32_t gBatchDiffPaint;      // 0 none; 1 difference painting
extern int32_t gBatchMode;
extern int32_t gAutoStartPending;
// 1 when the command line asked for a batch edit it cannot carry out as given
// (a value the edit's dialog would refuse, or no work model or output): the
// batch driver then ends the program as failed instead of doing part of it.
extern int32_t gCommandLineRejected;

// Problems found on the command line, one per "\n"-ended line.
enum { COMMAND_LINE_PROBLEMS_SIZE = 2048 };
extern char gCommandLineProblems[COMMAND_LINE_PROBLEMS_SIZE];

// Everything the parser asks of the outside world.
struct CommandLineEnvironment {
  // 1 when the file opens for reading.
  int (*canOpen)(const char *path);
  // The long form of a path; 1 done, 0 leaves result untouched.
  int (*getLongPath)(const char *path, char *result, size_t capacity);
  // Replaces a ".lnk" path (buffer of `capacity`) by its target; 1 resolved.
  int (*resolveShortcut)(char *path, size_t capacity);
  const char *loadSuffixes[3];  // suffix lists of the load plug-in slots; null: empty slot
  const char *saveSuffixes[3];  // the same for the save plug-ins
  int modPluginCount;
  int modSlotByName[4];  // "pxmod", "pxmod1" .. "pxmod3": 1-based slot, 0 not loaded
  int osVersionCode;
};

// The program's own environment: the file system, the loaded plug-ins and
// the operating system version.
void GetProgramCommandLineEnvironment(CommandLineEnvironment *env);

// 1 when the name is a work model's: ".DMF", ".DMFZ", ".STL" or a suffix of
// the environment's load plug-ins.
int IsWorkModelFileName(const char *name, const CommandLineEnvironment *env);

// Fills the values above from the command line. Returns 1.
int ParseCommandLine(const char *commandLine);
int ParseCommandLineIn(const char *commandLine, const CommandLineEnvironment *env);

// A work-model name of an option. *position is at its first character; on
// return it is on the closing quote (quoted name) or the last character.
// ".DMF" is appended unless the name ends in ".DMF", ".DMFZ", ".STL" or a
// load plug-in suffix. 1 done, 0 when the name is empty or does not fit
// (name left empty).
int ReadWorkFileToken(const char *text, size_t *position, char *name, size_t capacity,
                      const CommandLineEnvironment *env);

// Replaces the ".lnk" file's path (a buffer of at least 260 bytes) by the
// link's target and stores the new length; any failure leaves both as they
// were. Natively there are no shortcuts.
void ResolveShortcutPath(char *path, int *length);

// 1 when any batch edit of the job is set.
int AnyBatchEdit();

// 1 when the job runs without anyone to answer a message: batch mode, the
// exiting run modes (-X5 and up) or a batch report (-V5, -V6). Read it
// before the job starts (a run resets the run mode).
int IsUnattendedJob();

// Puts every value above back to its initial value.
void ResetCommandLineState();

#endif
