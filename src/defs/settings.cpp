// The settings file reader: start-up folders and every section of
// "paxlom.ini" except [Define] (define_settings.cpp reads that in two blocks
// between the others). Called once by the start-up sequence. See settings.h.
#include "defs/settings.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/color_dialogs.h"  // RestoreColorsFromEdit
#include "app/command_line.h"
#include "app/editor_link.h"  // gEditorKind
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/interpreter.h"
#include "port/port.h"
#include "view/view_state.h"
#include "work/work_grid.h"

#include <initializer_list>

// Fills the settings globals from one ini file at start-up. SetStartupFolders runs first, because
// ReadSettingsFile looks for the file in the folders it finds; the section readers then fetch most
// values as text through ReadSettingText, which remembers the last one so that
// ReportRefusedSetting can quote it. Many readers assign only when a keyword matches and otherwise
// keep what ResetSettingsState left, so a second read without a reset keeps earlier choices. The
// reset also runs once during static initialisation. Reader messages go to a box, or to a buffer
// in an unattended job.
char gCurrentDir[260];
char gSettingsFilePath[260];
char gSelfPath[260];
char gHelpPath[260];
char gTtlDir[260], gCtlDir[260], gMtlDir[260];
char gDmfDir[260], gStartDmfDir[260];
int32_t gDmfSaveLevel, gKeepLineNumberLayer, gKeepReferenceLayer;
int32_t gStlFilter, gBottomFilter, gStlCheck, gSaveIntegerDmf;
// One entry per axis x, y, z: -1 for the low side (LEFT, FRONT, BOTTOM), 1 for the high side
// (RIGHT, BACK, TOP), 0 for another word.
int32_t gOriginPlacement[3];
double gOriginBoxSize[3];
// Two numbers per axis: axis 0 uses entries 0 and 1, axis 1 uses 2 and 3, axis 2 uses 4 and 5.
double gOriginMargins[6];
int32_t gBasicModelGiven;
char gBasicModelName[258];
char gToolTableName[258], gControllerFileName[258], gMachineFileName[258];
int32_t gShareMode;
char gShareName[37];
int32_t gSyncDisplayBlocks;
char gNcDir[260];
char gLogDir[260], gLengthReportDir[260], gVerifyReportDir[260];
char gVerifySuffix[10];
// The two naming settings share their codes: 1 is FIXED and 2 is AUTO. The length report also has
// 0, for NO or an unknown word.
int32_t gLengthReportAppend, gVerifyAppend, gLengthReportNaming, gVerifyNaming, gMachineType;
int32_t gVValueTorque, gOptCutMode, gOptAirCutMode, gCutDataMode, gCutDataNameAuto;
char gCutDataSuffixText[256], gCutDataSuffixBinary[256];
int32_t gOptNcMode, gOptNcNameAuto;
char gOptNcSuffix[256];
float gEscapeWidth, gEscapeHeight;
char gOptNcDir[260], gCutDataDir[260];
int32_t gPeakFilter;
char gEditorProgram[256], gEditorOption[256];
int32_t gEditorMacroNo;
char gEditorMacroName[256];
int32_t gSelectOpenEditor, gCloseEditorAtEnd;
char gTtlEditor[256], gCtlEditor[256], gMtlEditor[256], gIniEditor[256], gDefEditor[256], gMonEditor[256];
char gExecSelfOption[256];
int32_t gMoveSwitchDown, gWheelReverse;
int32_t gSaveDisplay, gSaveWorkColors, gSaveToolColors, gSaveLineColors, gSaveBackground;
int32_t gWindowX, gWindowY, gWindowHeight, gWindowWidth, gWindowShow;
int32_t gShowCommandMenu, gShowToolDialog;
int32_t gSyncMode;
char gSyncShareName[36];
uint8_t gSyncTotal, gSyncIndex;

namespace {
// Used both as the reader's fallback and by ResetSettingsState, so a missing key and a reset give
// the same block: low corner 0,0,0 and high corner 100,100,30.
const char kDefaultInitialSize[] = "(0,0,0,100,100,30)";
const char kDefaultInitialSize2[] = "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)";

// Copies as much as fits.
void CopyText(char *to, size_t capacity, const char *from) {
  size_t n = strlen(from);
  // One byte is kept for the closing zero, so a capacity of 10 takes 9 characters of a longer
  // text. The capacity must be at least 1, since 0 would wrap around here.
  if (n >= capacity) n = capacity - 1;
  memmove(to, from, n);
  to[n] = 0;
}

// Reads a text value straight into its variable.
void ReadTextInto(const char *section, const char *key, const char *fallback, char *to, size_t capacity) {
  ReadSettingText(section, key, fallback, to, capacity);
}

// A directory key whose default is the start folder.
void ReadDirectory(const char *section, const char *key, char *to) {
  // gCurrentDir must already be set when this runs, because it serves as the fallback text. The
  // limit of 256 stays below the 260 bytes of the directory buffers passed in.
  ReadTextInto(section, key, gCurrentDir, to, 256);
}

// Tests by really opening the file for reading, so a file that exists but cannot be read counts as
// absent too.
int FileOpens(const char *path) {
  FILE *f = OpenFileStream(path, "r");
  if (!f) return 0;
  fclose(f);
  return 1;
}

// Index of the first of the letters (any case) at or after position, or -1.
int FindAnyLetter(const char *text, int position, const char *letters) {
  // Stopping at the closing zero matters for the test as well: strchr would find a zero byte at
  // the end of letters and report a match. The cast keeps bytes above 127 from reaching toupper as
  // negative numbers.
  for (int i = position; text[i]; i++)
    if (strchr(letters, toupper((unsigned char)text[i]))) return i;
  return -1;
}

// One axis of "INITIAL SIZE2": its word at the position, then three numbers.
int ParsePlacementAxis(const char *text, int position, const char *letters, const char *lowWord,
                       const char *highWord, int axis) {
  // Searching for a letter skips the commas and digits left before the word. Without one of the
  // axis's letters nothing is stored and -1 tells the caller to stop.
  int start = FindAnyLetter(text, position, letters);
  if (start < 0) return -1;
  // Neither word gives 0, which is how a word starting with C ends up as 0.
  gOriginPlacement[axis] = SettingIs(text + start, lowWord) ? -1 : SettingIs(text + start, highWord) ? 1 : 0;
  // The number fields are read from the word onwards, each call moving position on, and the final
  // position is where the next axis starts its search.
  position = start;
  ReadNextDoubleField(&position, text, &gOriginBoxSize[axis]);
  ReadNextDoubleField(&position, text, &gOriginMargins[2 * axis]);
  ReadNextDoubleField(&position, text, &gOriginMargins[2 * axis + 1]);
  return position;
}

// A definition file's path: the command line's name or the settings key's,
// found in the directory, the current folder or the program folder.
void ResolveDefinitionFile(const char *key, const char *fallback, int given, const char *directory, char *path,
                           char name[258]) {
  // When the command line gave the file, path holds its name on entry. It is copied to name first
  // because the resolving step below writes the full path over it.
  if (given)
    CopyText(name, 258, path);
  else
    ReadSettingText("Table", key, fallback, name, 258);
  ResolveDataFilePath(directory, name, path, 260);
}

// Apart from the texts and the block count, most settings here change only on a matching word, so
// the defaults come from ResetSettingsState and not from the fallback strings.
void ReadDmfSection() {
  ReadDirectory("DMFdata", "Target_DMFdir", gDmfDir);
  CopyText(gStartDmfDir, sizeof gStartDmfDir, gDmfDir);
  char v[256];
  ReadSettingText("DMFdata", "SAVE_LEVEL", "1", v, sizeof v);
  if (SettingIs(v, "2")) gDmfSaveLevel = 2;
  if (SettingIs(v, "3")) gDmfSaveLevel = 3;
  ReadSettingText("DMFdata", "DATA_LEVEL", "1", v, sizeof v);
  // Both layers start as kept and the levels take them away: 2 drops the line numbers, 3 drops the
  // reference layer, 4 drops both, and 1 changes nothing.
  if (SettingIs(v, "2")) gKeepLineNumberLayer = 0;
  if (SettingIs(v, "3")) gKeepReferenceLayer = 0;
  if (SettingIs(v, "4")) gKeepLineNumberLayer = gKeepReferenceLayer = 0;
  ReadSettingText("DMFdata", "STL FILTER", "OFF", v, sizeof v);
  if (SettingIs(v, "ON")) gStlFilter = 1;
  ReadSettingText("DMFdata", "BOTTOM FILTER", "OFF", v, sizeof v);
  if (SettingIs(v, "ON")) gBottomFilter = 1;
  if (SettingIs(v, "YES")) gBottomFilter = 2;
  ReadSettingText("DMFdata", "STL CHECK", "OFF", v, sizeof v);
  if (SettingIs(v, "ON")) gStlCheck = 1;
  ReadSettingText("DMFdata", "VALUE TYPE", "REAL", v, sizeof v);
  if (SettingIs(v, "INT")) gSaveIntegerDmf = 1;
  // A block already given on the command line is in the same variables, so the file's size must
  // not be read over it.
  if (!gWorkBoxGiven) {
    ReadSettingText("DMFdata", "INITIAL SIZE", kDefaultInitialSize, v, sizeof v);
    ParseInitialSize(v);
  }
  // A block from the command line gives corners, no origin placement; the
  // window writes the placement back at exit, so it is the file's even then.
  ReadSettingText("DMFdata", "INITIAL SIZE2", kDefaultInitialSize2, v, sizeof v);
  ParseInitialSize2(v);
  char basic[258];
  if (gBasicModelPath[0]) {
    CopyText(basic, sizeof basic, gBasicModelPath);
  } else {
    ReadSettingText("DMFdata", "BASIC MODEL", "", basic, sizeof basic);
    // "BASIC DMF" is a second name for the same setting, looked up only when "BASIC MODEL" is
    // missing or empty.
    if (!basic[0]) ReadSettingText("DMFdata", "BASIC DMF", "", basic, sizeof basic);
  }
  CopyText(gBasicModelName, sizeof gBasicModelName, basic);
  if (basic[0]) {
    gBasicModelGiven = 1;
    // The name comes from the local copy because gBasicModelPath, where it may have started, is
    // the buffer being written.
    ResolveDataFilePath(gDmfDir, basic, gBasicModelPath, sizeof gBasicModelPath);
  }
  ReadSettingText("DMFdata", "SHARE MODE", "NO", v, sizeof v);
  if (SettingIs(v, "YES")) gShareMode = 1;
  ReadTextInto("DMFdata", "SHARE NAME", "PAXLOMDMF", gShareName, sizeof gShareName);
  ReadSettingText("DMFdata", "SYNC DISPLAY", "0", v, sizeof v);
  // The block count counts only with sharing on, so "SHARE MODE" has to be read before it. Text
  // that is no number gives 0.
  gSyncDisplayBlocks = gShareMode ? atoi(v) : 0;
}

void ReadOutputSections() {
  ReadDirectory("NCdata", "Target_NCdir", gNcDir);
  ReadTextInto("OUTPUTdata", "Target_LOGdir", "", gLogDir, 256);
  ReadTextInto("OUTPUTdata", "Target_LENGTHdir", "", gLengthReportDir, 256);
  ReadTextInto("OUTPUTdata", "Target_VERIFYdir", "", gVerifyReportDir, 256);
  ReadTextInto("OUTPUTdata", "VERIFY SUFFIX", "txt", gVerifySuffix, sizeof gVerifySuffix);
  char v[256];
  ReadSettingText("OUTPUTdata", "CREATE MODE(LENGTH)", "NEW", v, sizeof v);
  // The shortened word is enough because SettingIs compares only the beginning: "APPEND" and
  // "append" both match.
  if (SettingIs(v, "APPEN")) gLengthReportAppend = 1;
  ReadSettingText("OUTPUTdata", "CREATE MODE(VERIFY)", "NEW", v, sizeof v);
  if (SettingIs(v, "APPEN")) gVerifyAppend = 1;
  ReadSettingText("OUTPUTdata", "NAMING MODE(LENGTH)", "NO", v, sizeof v);
  gLengthReportNaming = SettingIs(v, "FIXED") ? 1 : SettingIs(v, "AUTO") ? 2 : 0;
  ReadSettingText("OUTPUTdata", "NAMING MODE(VERIFY)", "FIXED", v, sizeof v);
  if (SettingIs(v, "AUTO")) gVerifyNaming = 2;
  ReadSettingText("OUTPUTdata", "MACHINE TYPE", "MC", v, sizeof v);
  if (SettingIs(v, "LATHE")) gMachineType = 2;
}

void ReadOptimizeSection() {
  char v[256];
  ReadSettingText("Optimize", "V-VALUE", "VOLUME", v, sizeof v);
  gVValueTorque = SettingIs(v, "TORQUE") ? 1 : 0;
  ReadSettingText("Optimize", "OPT-CUT", "OPTIMIZE", v, sizeof v);
  gOptCutMode = SettingIs(v, "NO") ? 0 : SettingIs(v, "ESCAPE") ? 2 : 1;
  ReadSettingText("Optimize", "OPT-AIRCUT", "ESCAPE", v, sizeof v);
  // The codes differ from those of "OPT-CUT" just above: ESCAPE is 2 there but 1 here. A word that
  // matches none of the three gives 3.
  gOptAirCutMode = SettingIs(v, "NO") ? 0 : SettingIs(v, "ESCAPE") ? 1 : SettingIs(v, "MAXOPTF") ? 2 : 3;
  ReadSettingText("Optimize", "CUT-DATA", "NO", v, sizeof v);
  // "BINARY-OPEN" before its prefix "BINARY".
  gCutDataMode = SettingIs(v, "NO")            ? 0
                 : SettingIs(v, "YES")         ? 1
                 : SettingIs(v, "BINARY-OPEN") ? 4
                 : SettingIs(v, "BINARY")      ? 3
                                               : 2;
  ReadSettingText("Optimize", "CUT-DATA NAME MODE", "FIXED", v, sizeof v);
  if (SettingIs(v, "AUTO")) gCutDataNameAuto = 1;
  ReadTextInto("Optimize", "CUT-DATA SUFFIX(TXT)", "TXT", gCutDataSuffixText, sizeof gCutDataSuffixText);
  ReadTextInto("Optimize", "CUT-DATA SUFFIX(BIN)", "BIN", gCutDataSuffixBinary, sizeof gCutDataSuffixBinary);
  ReadSettingText("Optimize", "OPT-NC", "OPEN", v, sizeof v);
  // The fallback "OPEN" is not tested by name; it reaches 2 the same way as an unknown word.
  gOptNcMode = SettingIs(v, "NO") ? 0 : SettingIs(v, "YES") ? 1 : 2;
  ReadSettingText("Optimize", "OPT-NC NAME MODE", "FIXED", v, sizeof v);
  if (SettingIs(v, "AUTO")) gOptNcNameAuto = 1;
  ReadTextInto("Optimize", "OPT-NC SUFFIX", "ONC", gOptNcSuffix, sizeof gOptNcSuffix);
  // "V-APPROACH" is not read: the optimised output always approaches by 0.
  int position = 0;
  ReadSettingText("Optimize", "ESCAPE-WIDTH", "0.0", v, sizeof v);
  ReadFloatField(&position, v, &gEscapeWidth);
  // The field reader gets the position by address and moves it, so it must go back to 0 before a
  // new text is read.
  position = 0;
  ReadSettingText("Optimize", "ESCAPE-HEIGHT", "3.0", v, sizeof v);
  ReadFloatField(&position, v, &gEscapeHeight);
  ReadTextInto("Optimize", "Target_OPT-NCdir", "", gOptNcDir, 256);
  ReadTextInto("Optimize", "Target_CUT-DATAdir", "", gCutDataDir, 256);
  ReadSettingText("Optimize", "PEAK FILTER", "ON", v, sizeof v);
  gPeakFilter = SettingIs(v, "OFF") ? 0 : 1;
}

// Needs the three table directories read beforehand. For each file the command line's name wins
// over the "Table" key, and the name itself is kept beside the resolved path.
void ReadDefinitionFilePaths() {
  ResolveDefinitionFile("TOOL_TABLE", "atc.ttl", gToolTableGiven, gTtlDir, gToolTablePath, gToolTableName);
  ResolveDefinitionFile("CONTROLLER_TABLE", "zezad.ctl", gControllerFileGiven, gCtlDir, gControllerFilePath,
                        gControllerFileName);
  ResolveDefinitionFile("MACHINE_TABLE", "vuzud.mtl", gMachineFileGiven, gMtlDir, gMachineFilePath, gMachineFileName);
}

void ReadEditorSections() {
  ReadTextInto("ExecEditor", "EXEC_PROGRAM", "notepad", gEditorProgram, sizeof gEditorProgram);
  // The plug-in is asked once the program name has been read; a nonzero answer switches the editor
  // kind, and otherwise the kind stays as it was.
  if (CallEditorPluginProgram(gEditorProgram)) gEditorKind = EDITOR_KIND_PLUGIN;
  ReadTextInto("ExecEditor", "EXEC_OPTION", "%1", gEditorOption, sizeof gEditorOption);
  CallEditorPluginOption(gEditorOption);
  char v[256];
  ReadSettingText("ExecEditor", "EXEC_MACRO_NO", "-1", v, sizeof v);
  gEditorMacroNo = atoi(v);
  ReadTextInto("ExecEditor", "EXEC_MACRO_NAME", "PAXLOMJUMP.MAC", gEditorMacroName, sizeof gEditorMacroName);
  ReadSettingText("ExecEditor", "SELECT OPEN", "NO", v, sizeof v);
  if (SettingIs(v, "YES")) gSelectOpenEditor = 1;
  ReadSettingText("ExecEditor", "CLOSE END", "NO", v, sizeof v);
  if (SettingIs(v, "YES")) gCloseEditorAtEnd = 1;
  struct {
    const char *key;
    char *to;
  } editors[] = {{"EXEC_TTL_EDITOR", gTtlEditor}, {"EXEC_CTL_EDITOR", gCtlEditor}, {"EXEC_MTL_EDITOR", gMtlEditor},
                 {"EXEC_INI_EDITOR", gIniEditor}, {"EXEC_DEF_EDITOR", gDefEditor}, {"EXEC_MON_EDITOR", gMonEditor}};
  // The main editor's name is the fallback for these six, so "EXEC_PROGRAM" has to be read
  // earlier. With only that key set to "edit", all six become "edit".
  for (auto &e : editors) ReadTextInto("ExecEditor", e.key, gEditorProgram, e.to, 256);
  ReadTextInto("ExecSelf", "EXEC_OPTION", "/X2 DUVAZ!.NC", gExecSelfOption, sizeof gExecSelfOption);
}

void ReadMouseAndSaveSections() {
  char v[256];
  // The fallback depends on the system version, so both words are tested and either one sets the
  // switch. Another word leaves the value as it was.
  ReadSettingText("Mouse", "MOVE SWITCH", gOsVersionCode == 1 ? "RBUTTONDOWN" : "RBUTTONCLICK", v, sizeof v);
  if (SettingIs(v, "RBUTTONDOWN")) gMoveSwitchDown = 1;
  if (SettingIs(v, "RBUTTONCLICK")) gMoveSwitchDown = 0;
  ReadSettingText("Mouse", "WHEEL ZOOM", "NO", v, sizeof v);
  if (SettingIs(v, "REVERSE")) gWheelReverse = 1;

  const char *ini = gSettingsFilePath;
  gSaveDisplay = ReadIniInt("Save", "DISPLAY", 0, ini);
  gSaveWorkColors = ReadIniInt("Save", "WORK COLOR", 0, ini);
  gSaveToolColors = ReadIniInt("Save", "TOOL COLOR", 0, ini);
  gSaveLineColors = ReadIniInt("Save", "LINE COLOR", 0, ini);
  gSaveBackground = ReadIniInt("Save", "BACKGROUND", 0, ini);
  // A window placement from the command line keeps its four numbers. Otherwise a missing key gives
  // -1, the same value ResetSettingsState sets.
  if (!gWindowPlacementGiven) {
    gWindowX = ReadIniInt("Save", "X", -1, ini);
    gWindowY = ReadIniInt("Save", "Y", -1, ini);
    gWindowHeight = ReadIniInt("Save", "HEIGHT", -1, ini);
    gWindowWidth = ReadIniInt("Save", "WIDE", -1, ini);
  }
  gWindowShow = ReadIniInt("Save", "SHOW", 1, ini);
  gShowCommandMenu = ReadIniInt("Save", "VIEW_P", 0, ini);
  gShowToolDialog = ReadIniInt("Save", "VIEW_T", 0, ini);
}

// "SYNC NO" counts from 1 in the file and is stored from 0. With a total of 3, "3" becomes index 2
// and is accepted, while "4" becomes 3, is reported and falls back to 0.
void ReadSyncSection() {
  char v[256];
  ReadSettingText("Sync", "SYNC MODE", "NO", v, sizeof v);
  if (SettingIs(v, "SYNC")) gSyncMode = 1;
  if (SettingIs(v, "MAPFILE")) gSyncMode = 2;
  ReadTextInto("Sync", "SHARE NAME", "PAXLOMSYNC", gSyncShareName, sizeof gSyncShareName);
  // The synchronisation area has one byte per instance: more than 8 or an
  // index outside the total would reach past it.
  ReadSettingText("Sync", "SYNC TOTAL", "0", v, sizeof v);
  int total = atoi(v);
  if (total < 0 || total > 8) {
    // The report has to come before the next ReadSettingText, which would replace the remembered
    // value that the message quotes.
    ReportRefusedSetting("SYNC TOTAL");
    total = 0;
  }
  // Narrowing to a byte comes after the range check; before it, 256 would turn into 0 and pass
  // unnoticed.
  gSyncTotal = (uint8_t)total;
  ReadSettingText("Sync", "SYNC NO", "0", v, sizeof v);
  int index = atoi(v) - 1;
  // A missing number, "0" or text that is no number ends below 0 and is quietly taken as the first
  // instance.
  if (index < 0) index = 0;
  // With a total of 0 or 1 the limit is 1, so "1" is accepted and "2" is refused. A total refused
  // above counts as 0 here.
  if (index >= (total > 1 ? total : 1)) {
    ReportRefusedSetting("SYNC NO");
    index = 0;
  }
  gSyncIndex = (uint8_t)index;
}
}  // namespace

// The last value read, so that a refusal can name the value it refused.
static char sLastKey[64] = "", sLastValue[1024] = "";

// The section readers' text values pass through here, which keeps the remembered key and value up
// to date. The copies are cut to 63 and 1023 characters; the caller's buffer is not affected by
// that.
void ReadSettingText(const char *section, const char *key, const char *fallback, char *buffer, size_t capacity) {
  ReadIniString(section, key, fallback, buffer, capacity, gSettingsFilePath);
  snprintf(sLastKey, sizeof sLastKey, "%s", key);
  snprintf(sLastValue, sizeof sLastValue, "%s", buffer);
}

// Case is ignored and only as many characters as word has are compared, so text after the word
// does not matter. When one word begins another, the longer one must be tested first.
int SettingIs(const char *value, const char *word) { return strncasecmp(value, word, strlen(word)) == 0; }

char gUnshownReaderMessages[READER_MESSAGES_SIZE] = "";

// Returns 1 when the text has been dealt with and no box may appear, and 0 when the caller should
// show it. A repeated text also returns 1.
int KeepReaderMessageForJob(const char *text) {
  if (!IsUnattendedJob()) return 0;
  // Nobody could click it away: the batch job logs it and fails. The same
  // text told twice (the data check and the run meet the same tool) is
  // one line.
  const size_t n = strlen(text);
  // Walks the buffer line by line. The length is compared as well as the bytes, so a text that is
  // just the beginning of a stored line still counts as new.
  for (const char *line = gUnshownReaderMessages; *line;) {
    const char *end = strchr(line, '\n');
    const size_t length = end ? (size_t)(end - line) : strlen(line);
    if (length == n && memcmp(line, text, n) == 0) return 1;
    line += end ? length + 1 : length;
  }
  // The buffer keeps its closing zero, so at least one byte remains for snprintf. Once the buffer
  // is full, further text is cut off, yet the function still returns 1 and no box opens.
  size_t used = strlen(gUnshownReaderMessages);
  snprintf(gUnshownReaderMessages + used, sizeof gUnshownReaderMessages - used, "%s\n", text);
  return 1;
}

void ShowReaderMessage(const char *english, const char *japanese) {
  const char *text = gEnglishUi ? english : japanese;
  if (KeepReaderMessageForJob(text)) return;
  ShowMessageBox("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
}

void ReportRefusedSetting(const char *key) {
  char english[512], japanese[512];
  // The value can be quoted only while the refused key is the last one read; after another read
  // the message names just the key. Quoting at most 200 bytes leaves room for the sentence in the
  // 512-byte buffers.
  if (strcmp(key, sLastKey) == 0) {
    snprintf(english, sizeof english,
             "The value \"%.200s\" of \"%s\" in the settings file is not valid; the default is used.", sLastValue,
             key);
    snprintf(japanese, sizeof japanese, "設定ファイルの「%s」の値「%.200s」が正しくないので既定値を使います。", key,
             sLastValue);
  } else {
    snprintf(english, sizeof english, "The value of \"%s\" in the settings file is not valid; the default is used.",
             key);
    snprintf(japanese, sizeof japanese, "設定ファイルの「%s」の値が正しくないので既定値を使います。", key);
  }
  ShowReaderMessage(english, japanese);
}

// Expects the low corner's x, y, z and then the high corner's, and writes straight into the work
// box. It does not look at gWorkBoxGiven; ReadDmfSection does that before calling.
void ParseInitialSize(const char *text) {
  int position = 0;
  ReadDoubleField(&position, text, &gWorkBoxMin[0]);
  ReadNextDoubleField(&position, text, &gWorkBoxMin[1]);
  ReadNextDoubleField(&position, text, &gWorkBoxMin[2]);
  ReadNextDoubleField(&position, text, &gWorkBoxMax[0]);
  ReadNextDoubleField(&position, text, &gWorkBoxMax[1]);
  ReadNextDoubleField(&position, text, &gWorkBoxMax[2]);
}

// Each axis starts searching where the one before stopped. The default text gives placement -1 on
// each axis, sizes 100, 200 and 50, and margins of 0. A missing "(" changes nothing, and an axis
// without its word leaves itself and the later ones as they were.
void ParseInitialSize2(const char *text) {
  const char *open = strchr(text, '(');
  if (!open) return;
  int position = (int)(open - text) + 1;
  position = ParsePlacementAxis(text, position, "LRC", "LEFT", "RIGHT", 0);
  if (position < 0) return;
  position = ParsePlacementAxis(text, position, "FBC", "FRONT", "BACK", 1);
  if (position < 0) return;
  ParsePlacementAxis(text, position, "BTC", "BOTTOM", "TOP", 2);
}

void SetStartupFolders() {
  // Room for any folder the system gives; a drive root keeps its own "\".
  if (!GetCurrentFolder(gCurrentDir, sizeof gCurrentDir - 1)) gCurrentDir[0] = 0;
  size_t n = strlen(gCurrentDir);
  // Later code joins names directly to this folder, and IsStartFolderCurrent relies on the closing
  // backslash. An empty folder stays empty, since a lone "\\" would mean the drive's root.
  if (n > 0 && !EndsWithBackslash(gCurrentDir)) strcat(gCurrentDir, "\\");

  // The program file's full path, which also starts a second instance.
  if (!GetProgramPath(gSelfPath, sizeof gSelfPath)) gSelfPath[0] = 0;
  // The search respects double-byte characters, because the second byte of one can have the same
  // value as a backslash.
  const char *slash = FindLastCharDbcs(gSelfPath, '\\');
  size_t dir = slash ? (size_t)(slash - gSelfPath) + 1 : 0;
  // dir counts the characters up to and including the last backslash: "C:\\PAX\\P.EXE" gives 7 and
  // the folder "C:\\PAX\\". With 2 or fewer there is no usable folder, so the start folder stands
  // in.
  if (dir <= 2) {
    CopyText(gProgramDir, sizeof gProgramDir, gCurrentDir);
  } else {
    memcpy(gProgramDir, gSelfPath, dir);
    gProgramDir[dir] = 0;
  }
  // The relative name is tried in the folder current at this moment and is stored as a relative
  // path if found there; otherwise the program folder's path is stored without a check.
  if (FileOpens("HELP\\index.htm"))
    CopyText(gHelpPath, sizeof gHelpPath, "HELP\\index.htm");
  else
    JoinPath(gProgramDir, "HELP\\index.htm", gHelpPath, sizeof gHelpPath);
}

void ReadSettingsFile() {
  // A name with a folder is used as it stands. A bare name is looked for in the start folder and
  // then taken from the program folder, where it is not checked.
  if (HasFolderPart(gSettingsFileName)) {
    CopyText(gSettingsFilePath, sizeof gSettingsFilePath, gSettingsFileName);
  } else {
    JoinPath(gCurrentDir, gSettingsFileName, gSettingsFilePath, sizeof gSettingsFilePath);
    if (!FileOpens(gSettingsFilePath)) JoinPath(gProgramDir, gSettingsFileName, gSettingsFilePath, sizeof gSettingsFilePath);
  }
  gPerspective = 1;
  // ReadEditorSections can only turn these two on, so they are cleared here for a repeated read.
  gSelectOpenEditor = 0;
  gCloseEditorAtEnd = 0;

  // These come first because ReadDefinitionFilePaths searches the directories read here.
  ReadDirectory("Table", "Target_TTLdir", gTtlDir);
  ReadDirectory("Table", "Target_CTLdir", gCtlDir);
  ReadDirectory("Table", "Target_MTLdir", gMtlDir);
  ReadDmfSection();
  ReadOutputSections();
  ReadOptimizeSection();
  ReadDefineFirstBlock();
  ReadDefinitionFilePaths();
  ReadEditorSections();
  ReadDefineSecondBlock();
  ReadMouseAndSaveSections();
  ReadSyncSection();

  if (gColorFileGiven) {
    char path[260];
    if (HasFolderPart(gColorFilePath))
      CopyText(path, sizeof path, gColorFilePath);
    else
      JoinPath(gCurrentDir, gColorFilePath, path, sizeof path);
    // The colours are taken over only if the file could be read. The flag is cleared either way,
    // so a later read does not load the file again.
    if (ReadColorFile(path)) RestoreColorsFromEdit();
    gColorFileGiven = 0;
  }
  // Must stay last: ReadMouseAndSaveSections sets gShowToolDialog from the file, and batch mode
  // has to override that.
  if (gBatchMode) {
    gShowToolDialog = 0;
    gToolDisplay = 0;
    gPathWithResult = 0;
    gProgressBar = 1;
  }
}

void ReadMainSettings() {
  SetStartupFolders();
  ReadSettingsFile();
}

int IsStartFolderCurrent() {
  char current[sizeof gCurrentDir];
  if (!GetCurrentFolder(current, sizeof current)) return 0;
  size_t n = strlen(gCurrentDir);
  // An empty start folder can match nothing, and the n - 1 below would wrap around.
  if (n == 0) return 0;
  // gCurrentDir always ends in "\"; the folder ends in one only at a root.
  size_t m = strlen(current);
  // Letters compare without case, the bytes of a double-byte character exactly.
  if (EndsWithBackslash(current)) return m == n && SameTextNoCaseDbcs(current, gCurrentDir, n);
  // "C:\\WORK\\" has n = 8 and the system's "C:\\WORK" has m = 7, so the first 7 characters are
  // compared. At a root both are "C:\\" and the line above compares them in full.
  return m == n - 1 && SameTextNoCaseDbcs(current, gCurrentDir, m);
}

// The values must agree with the fallbacks in the section readers, because a key whose word
// matches nothing keeps what is set here. It also replaces the work box and empties the messages
// kept for a job.
void ResetSettingsState() {
  gUnshownReaderMessages[0] = 0;
  sLastKey[0] = sLastValue[0] = 0;
  gCurrentDir[0] = gSettingsFilePath[0] = gSelfPath[0] = gHelpPath[0] = 0;
  gTtlDir[0] = gCtlDir[0] = gMtlDir[0] = gDmfDir[0] = gStartDmfDir[0] = gNcDir[0] = 0;
  gDmfSaveLevel = 1;
  // These start at 1 because "DATA_LEVEL" can only clear them.
  gKeepLineNumberLayer = gKeepReferenceLayer = 1;
  gStlFilter = gBottomFilter = gStlCheck = gSaveIntegerDmf = 0;
  ParseInitialSize(kDefaultInitialSize);
  ParseInitialSize2(kDefaultInitialSize2);
  gBasicModelGiven = 0;
  gBasicModelName[0] = gToolTableName[0] = gControllerFileName[0] = gMachineFileName[0] = 0;
  gShareMode = 0;
  CopyText(gShareName, sizeof gShareName, "PAXLOMDMF");
  gSyncDisplayBlocks = 0;
  gLogDir[0] = gLengthReportDir[0] = gVerifyReportDir[0] = 0;
  CopyText(gVerifySuffix, sizeof gVerifySuffix, "txt");
  gLengthReportAppend = gVerifyAppend = gLengthReportNaming = 0;
  // Set to the code for FIXED, since ReadOutputSections changes it only for "AUTO".
  gVerifyNaming = 1;
  gMachineType = 1;
  gVValueTorque = 0;
  gOptCutMode = 1;
  gOptAirCutMode = 1;
  gCutDataMode = 0;
  gCutDataNameAuto = 0;
  CopyText(gCutDataSuffixText, sizeof gCutDataSuffixText, "TXT");
  CopyText(gCutDataSuffixBinary, sizeof gCutDataSuffixBinary, "BIN");
  gOptNcMode = 2;
  gOptNcNameAuto = 0;
  CopyText(gOptNcSuffix, sizeof gOptNcSuffix, "ONC");
  gEscapeWidth = 0.0f;
  gEscapeHeight = 3.0f;
  gOptNcDir[0] = gCutDataDir[0] = 0;
  gPeakFilter = 1;
  CopyText(gEditorProgram, sizeof gEditorProgram, "notepad");
  CopyText(gEditorOption, sizeof gEditorOption, "%1");
  gEditorMacroNo = -1;
  CopyText(gEditorMacroName, sizeof gEditorMacroName, "PAXLOMJUMP.MAC");
  gSelectOpenEditor = gCloseEditorAtEnd = 0;
  for (char *e : {gTtlEditor, gCtlEditor, gMtlEditor, gIniEditor, gDefEditor, gMonEditor}) CopyText(e, 256, "notepad");
  CopyText(gExecSelfOption, sizeof gExecSelfOption, "/X2 DUVAZ!.NC");
  gMoveSwitchDown = gWheelReverse = 0;
  gSaveDisplay = gSaveWorkColors = gSaveToolColors = gSaveLineColors = gSaveBackground = 0;
  gWindowX = gWindowY = gWindowHeight = gWindowWidth = -1;
  gWindowShow = 1;
  gShowCommandMenu = gShowToolDialog = 0;
  gSyncMode = 0;
  CopyText(gSyncShareName, sizeof gSyncShareName, "PAXLOMSYNC");
  gSyncTotal = gSyncIndex = 0;
}

// Static initial values: the same as after ResetSettingsState.
[[maybe_unused]] static const int gSettingsInitialised = (ResetSettingsState(), 1);
