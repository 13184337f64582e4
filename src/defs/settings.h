// The settings file "paxlom.ini": the start-up folders, every section but
// [Define] (define_settings.h) and the colour keys (colors.h), the paths of
// the three definition files, the tool table allocation and a colour file
// named on the command line.
//
// ReadMainSettings runs once at start, after the command line is parsed and
// before the definition files are read; nothing re-reads the settings. The
// settings writer stores part of them at exit.
#ifndef PAXLOM_DEFS_SETTINGS_H
#define PAXLOM_DEFS_SETTINGS_H

#include <cstddef>
#include <cstdint>

// Start-up values.
extern char gCurrentDir[260];  // with a trailing "\"
extern char gSettingsFilePath[260];
extern char gSelfPath[260];
extern char gHelpPath[260];

// [Table]
extern char gTtlDir[260], gCtlDir[260], gMtlDir[260];
// The definition files' names before the lookup (the command line's or the
// settings'), for telling the user of one found nowhere.
extern char gToolTableName[258], gControllerFileName[258], gMachineFileName[258];
// [DMFdata]
extern char gDmfDir[260], gStartDmfDir[260];
extern int32_t gDmfSaveLevel;         // 1, 2 or 3
extern int32_t gKeepLineNumberLayer;  // 1
extern int32_t gKeepReferenceLayer;   // 1
extern int32_t gStlFilter;
extern int32_t gBottomFilter;  // 0, 1 "ON", 2 "YES"
extern int32_t gStlCheck;
extern int32_t gSaveIntegerDmf;
extern int32_t gOriginPlacement[3];  // -1 left/front/bottom, 1 right/back/top, 0 centre
extern double gOriginBoxSize[3];
extern double gOriginMargins[6];
extern int32_t gBasicModelGiven;
extern char gBasicModelName[258];  // the basic model's name before the lookup
extern int32_t gShareMode;
extern char gShareName[37];
extern int32_t gSyncDisplayBlocks;
// [NCdata], [OUTPUTdata]
extern char gNcDir[260];
extern char gLogDir[260], gLengthReportDir[260], gVerifyReportDir[260];
extern char gVerifySuffix[10];
extern int32_t gLengthReportAppend, gVerifyAppend;
extern int32_t gLengthReportNaming;  // 0 none, 1 fixed, 2 auto
extern int32_t gVerifyNaming;        // 1 fixed, 2 auto
extern int32_t gMachineType;         // 1 MC, 2 lathe
// [Optimize]
extern int32_t gVValueTorque;
extern int32_t gOptCutMode;     // 0 no, 1 optimize, 2 escape
extern int32_t gOptAirCutMode;  // 0 no, 1 escape, 2 maxoptf, 3 other
extern int32_t gCutDataMode;    // 0 no, 1 yes, 2 other, 3 binary, 4 binary-open
extern int32_t gCutDataNameAuto;
extern char gCutDataSuffixText[256], gCutDataSuffixBinary[256];
extern int32_t gOptNcMode;  // 0 no, 1 yes, 2 open
extern int32_t gOptNcNameAuto;
extern char gOptNcSuffix[256];
extern float gEscapeWidth, gEscapeHeight;
extern char gOptNcDir[260], gCutDataDir[260];
extern int32_t gPeakFilter;
// [ExecEditor], [ExecSelf]
extern char gEditorProgram[256], gEditorOption[256];
extern int32_t gEditorMacroNo;
extern char gEditorMacroName[256];
extern int32_t gSelectOpenEditor, gCloseEditorAtEnd;
extern char gTtlEditor[256], gCtlEditor[256], gMtlEditor[256], gIniEditor[256], gDefEditor[256], gMonEditor[256];
extern char gExecSelfOption[256];
// [Mouse]
extern int32_t gMoveSwitchDown, gWheelReverse;
// [Save]
extern int32_t gSaveDisplay, gSaveWorkColors, gSaveToolColors, gSaveLineColors, gSaveBackground;
extern int32_t gWindowX, gWindowY, gWindowHeight, gWindowWidth, gWindowShow;
extern int32_t gShowCommandMenu, gShowToolDialog;
// [Sync]
extern int32_t gSyncMode;  // 0 no, 1 sync, 2 mapfile
extern char gSyncShareName[36];
extern uint8_t gSyncTotal, gSyncIndex;

// Reads the whole settings file; see the file comment. Values that would
// break the program later are refused with a message naming the key.
void ReadMainSettings();
// The two steps of ReadMainSettings: the start-up folders and paths, then
// the file itself (so that tests can place the program folder).
void SetStartupFolders();
void ReadSettingsFile();

// "(x1,y1,z1,x2,y2,z2)" into the work box; the placement words and numbers of
// "INITIAL SIZE2" into the origin placement.
void ParseInitialSize(const char *text);
void ParseInitialSize2(const char *text);

// 1 while the current folder is still the start folder (gCurrentDir), also
// for long folders and drive roots.
int IsStartFolderCurrent();

// Shared by the settings readers: one value of the settings file, and the
// prefix test of value words (case-insensitive).
void ReadSettingText(const char *section, const char *key, const char *fallback, char *buffer, size_t capacity);
int SettingIs(const char *value, const char *word);
// A reader's message box in the user's language. In an unattended job
// nobody could answer it: the text is kept in gUnshownReaderMessages (one
// "\n"-ended line each), which the batch job logs before it fails.
void ShowReaderMessage(const char *english, const char *japanese);
enum { READER_MESSAGES_SIZE = 2048 };
extern char gUnshownReaderMessages[READER_MESSAGES_SIZE];
// The same for a reader that shows a box of its own: 1 when the text was
// kept for an unattended job (show nothing), 0 when the box is to be shown.
int KeepReaderMessageForJob(const char *text);
// Tells the user that a key's value was refused, naming the value when it
// was the last one read.
void ReportRefusedSetting(const char *key);

// The values before the settings are read.
void ResetSettingsState();

#endif
