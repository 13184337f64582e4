// The controller definition (CTL): dialect, input units, modal defaults,
// checks, stop and wait conventions, text replacements, axis letters and the
// controller's memories (tool-offset D and H tables, work offsets, F-code
// feeds, reference points).
//
// ReadControllerFile resets everything to the defaults and reads the file
// named by gControllerFilePath over them. It runs at start, on re-read and
// from the change watch. It shows no message of its own except for MEMORY,
// OPTIONAL BLOCK SKIP and WAIT M-CODE entries that it refuses (entry outside
// its table, unsafe wait-file name). Writing the memories back is another
// file's job.
#ifndef PAXLOM_DEFS_CONTROLLER_H
#define PAXLOM_DEFS_CONTROLLER_H

#include <cstdint>

enum {
  OFFSET_TABLE_SIZE = 1000,  // D and H numbers 1..999
  WORK_OFFSET_COUNT = 201,   // 0 EXOFS, 1-6 G54-G59, n WKn
  FCODE_FEED_COUNT = 340,
  REPLACE_MAX = 30,
  STOP_CHAR_MAX = 20,
  STOP_CHAR_LENGTH = 10,
  WAIT_CODE_MAX = 10,
  WAIT_NAME_LENGTH = 14,
  CONTROLLER_NAME_LENGTH = 255,
};

// ---- OffsetMemory ----
extern float gDOffsetGeom[OFFSET_TABLE_SIZE];
extern float gDOffsetWear[OFFSET_TABLE_SIZE];
extern float gHOffsetGeom[OFFSET_TABLE_SIZE];
extern float gHOffsetWear[OFFSET_TABLE_SIZE];
extern double gWorkOffsets[WORK_OFFSET_COUNT][3];
extern float gFCodeFeeds[FCODE_FEED_COUNT];
extern float gReferencePoints[4][3];
extern int32_t gRefPointDefined[4];

// ---- ControllerSettings ----
extern char gControllerName[CONTROLLER_NAME_LENGTH + 1];
extern int32_t gControllerNameLength;
extern int32_t gNameTextColor[3];
extern int32_t gNameBackColor[3];

// Replacement pairs: heap blocks of exactly their length, not terminated
// (an empty replacement is a block of one zero byte).
extern char *gReplaceFrom[REPLACE_MAX];
extern char *gReplaceTo[REPLACE_MAX];
extern int32_t gReplaceFromLength[REPLACE_MAX];
extern int32_t gReplaceToLength[REPLACE_MAX];
extern int32_t gReplaceCount;

extern int32_t gScaleUnitDivisor;  // "UNIT(SCALE)" 1000 / 100000
extern int32_t gAngleUnitDivisor;  // "UNIT(DEG)"
extern int32_t gUnitsPerMm;        // "UNIT" 100, 1000, 10000
extern double gUnitHalfStep;
extern int32_t gDecimalPointMode;  // NO 0, YES 1, other 2, NORMAL 3

extern int32_t gControllerDialect;  // 0 FANUC family, 1 OSP, 11 HEIDENHAIN
extern int32_t gDialectGeneric;
extern int32_t gDialectOsp;
extern int32_t gDialectMazak;
extern int32_t gDialectSiemens;
extern int32_t gDialectHeidenhain;

extern int32_t gPreReadBlocks;  // 0..10
extern int32_t gOnlyG40Mode;
extern int32_t gInitialPlane;
extern int32_t gReturnLevelInitial;
extern int32_t gCheckF0;
extern double gRTolerance;
extern int32_t gCodeCheck;
extern char *gCheckChars;  // heap string, or null
extern int32_t gCheckCharCount;
extern int32_t gOffsetAlarmStops;
extern int32_t gAlarmListMode;
extern int32_t gOffsetAlarmPenki;
extern int32_t gRadiusOffsetCheck;
extern int32_t gCheckReverseArc;
extern double gSmoothAngle;
extern int32_t gFeedrateMode;
extern int32_t gOffsetMemoryType;  // 1 A, 2 B, 3 C
extern int32_t gG92Mode;
extern int32_t gG49Mode;
extern int32_t gG00Mode;
extern int32_t gG00PathLine;
extern uint8_t gBlockSkipSwitches[10];  // index 1..9
extern uint8_t gBlockSkipOn;
// Not terminated; gStopCharLengths gives each length.
extern char gStopCharacters[STOP_CHAR_MAX][STOP_CHAR_LENGTH];
extern int32_t gStopCharLengths[STOP_CHAR_MAX];
extern int32_t gStopCharCount;
extern int32_t gConcaveArcFeedAdjust;
extern int32_t gStopOption;  // NONE 0, NORMAL 1, M01 2, SINGLE 3, DEFINE 4
extern int32_t gWaitMCodes[WAIT_CODE_MAX];
extern char gWaitFileNames[WAIT_CODE_MAX][WAIT_NAME_LENGTH + 1];
extern int32_t gWaitMCodeCount;
extern double gCycleDepthG83;
extern double gCycleDepthG73;
extern double gCycleClearances[90];  // by cycle number 70..89
extern int32_t gCycleL0Ignore;
extern int32_t gCycleK0Ignore;
extern int32_t gScaleEffect[3];
extern double gScaleFactors[3];
extern double gRotationAngle;
extern char gEorChar;
extern int32_t gDCodeAuto;
extern int32_t gHCodeAuto;
extern int32_t gSubProgramsInFile;
extern int32_t gRigidTap;

// Axis letters: the program letter that drives each machine axis, its arc
// letter, the reversal flag of each program letter (X, Y, Z) and the axis
// characters of the labels.
extern char gAxisLetterX, gAxisLetterY, gAxisLetterZ;
extern char gArcLetterX, gArcLetterY, gArcLetterZ;
extern int32_t gAxisCodeNegX, gAxisCodeNegY, gAxisCodeNegZ;
extern char gAxisCharX, gAxisCharY, gAxisCharZ;
extern char gAxisLabels[3][3];  // "\tX" ... for the information panel
extern int32_t gPlaneCodeXY, gPlaneCodeZX, gPlaneCodeYZ;
extern int32_t gAxisIndexX, gAxisIndexY, gAxisIndexZ;

extern char gControllerFilePath[260];  // "CONTROLLER_TABLE", default "zezad.ctl"
extern int64_t gControllerFileTime;
extern int32_t gControllerFileStatus;  // 1 read, -1 missing, 0 not yet / reported

void ReadControllerFile();
void UpdateAxisMapping();
void FreeReplaceStrings();
// Back to the documented initial values, including those a read keeps
// (R-TOLERANCE, SMOOTH ANGLE, cycle depths).
void ResetControllerState();

// The memory entry that the text at `at` names ("D05= 4.0" behind
// "MEMORY" and its blanks and "="), taken as the reader takes it, so that
// whoever rewrites such lines finds the same entry. *kind is a
// MemoryEntryKind; *entry the number as written (D, H 1-999, F 0-339, WK
// 1-200, G5 4-9 for G54-G59, REF-PT 0-3) and *valueAt where the value
// search starts. 0 when the number lies outside its table (the reader
// refuses the line), else 1, also for text that names no entry
// (MEMORY_ENTRY_NONE).
enum MemoryEntryKind {
  MEMORY_ENTRY_NONE,
  MEMORY_ENTRY_D,
  MEMORY_ENTRY_H,
  MEMORY_ENTRY_F,
  MEMORY_ENTRY_WK,
  MEMORY_ENTRY_G5,
  MEMORY_ENTRY_EXOFS,
  MEMORY_ENTRY_REF_PT,
};
int FindMemoryEntry(const char *line, int at, int *kind, int *entry, int *valueAt);

// 1 when the name may be used as a wait-file: a bare file name in the working
// folder (no drive, no separators, no "..") of at most WAIT_NAME_LENGTH bytes.
int IsSafeWaitFileName(const char *name);

#endif
