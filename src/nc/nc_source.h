// The NC source: delivers the NC program one block (one text line) at a time
// from whichever source is active (a read plug-in, the main NC file, a
// sub-program file or a sub-program held in memory), through the block
// filters, with the line end normalised and the line counters, the progress
// counter and the linked editor kept in step. Also the in-memory sub-program
// table that PrescanNcFile builds and the look-ahead buffer of "PRE READ".
//
// A line longer than the block buffer comes as several blocks that count as
// that one line (alarms name the file's line); a block that continues a
// comment starts with the comment's "(" (or HEIDENHAIN ";"), and the pieces
// of a skipped line are skipped with it.
//
// Sub-program levels are entered and left by the interpreter (M98, M99)
// through the functions below; the end of a sub-program file is handled here.
#ifndef PAXLOM_NC_NC_SOURCE_H
#define PAXLOM_NC_NC_SOURCE_H

#include <cstdint>
#include <cstdio>

#include "defs/settings.h"

enum {
  BLOCK_TEXT_SIZE = 256,
  SUB_LEVEL_MAX = 4,
  SUB_NAME_SIZE = 32,
  SUB_PROGRAM_START = 1000,  // entries of a new sub-program table; it grows
  PRE_READ_MAX = 10,
};

// The line reading every reader of NC files shares, so that they agree on
// what line n is. SkipByteOrderMark: before the first line, steps over a
// UTF-8 or UTF-16 mark. ReadLinePiece: the next line, or the next piece of a
// longer one, of at most max bytes into buf, which holds max + 2: a line end
// (LF, CR LF, CR alone, UTF-16's CR NUL LF) comes as "\n" (CR LF as "\r\n"
// when it fits), NULs are passed over; the length, 0 at the end of the file.
void SkipByteOrderMark(FILE *f);
int32_t ReadLinePiece(FILE *f, char *buf, int32_t max);

// ---- NcSource ----
extern char gBlockText[BLOCK_TEXT_SIZE];  // ends in "\n" and NUL after NextBlock
extern int32_t gBlockLength;
extern int32_t gBlockHeld;  // a block read ahead for a stop test waits here
extern FILE *gNcFile;
extern char gNcFilePath[260];
// gNcDir (settings.h): the NC folder; sub-program files are looked for there.
extern int32_t gNcLineCounter;
extern int32_t gSubLevel;  // 0 main program .. SUB_LEVEL_MAX
// Per level 1..SUB_LEVEL_MAX (index 0 unused).
extern int32_t gLevelLine[SUB_LEVEL_MAX + 1];
extern FILE *gLevelFile[SUB_LEVEL_MAX + 1];
extern int32_t gLevelInMemory[SUB_LEVEL_MAX + 1];
extern int32_t gLevelTableIndex[SUB_LEVEL_MAX + 1];
extern int32_t gLevelTextPos[SUB_LEVEL_MAX + 1];
extern char gLevelName[SUB_LEVEL_MAX + 1][SUB_NAME_SIZE];
extern int32_t gLevelRepeat[SUB_LEVEL_MAX + 1];  // passes still to run after this one (M98 L)
extern int32_t gEditorLine;
extern int32_t gJumpLine;  // NC line of a picked cell for the panel and the editor; 0 none

// What the read plug-in reported for the last path record.
struct PluginPathRecord {
  int32_t line;
  int32_t motion;
  int32_t reserved;
  double target[3];
  double centre[3];
  int32_t plane;
  double feed;
  int32_t extra1;
  int32_t extra2;
};
extern PluginPathRecord gPluginPathRecord;

// ---- SubProgramTable ----
struct SubProgramTable {
  char *text;        // one NUL-terminated line after another
  int32_t textSize;  // bytes used in text
  int32_t count;
  int32_t *numbers;  // O number of each program
  int32_t *offsets;  // byte offset of its O line in text
  int32_t *lines;    // O line number - 1
  int32_t capacity;  // entries the three arrays hold
  int32_t cutShort;  // memory ran out before the end of the file: programs after it are missing
  int64_t fileTime;
  char filePath[260];  // the file text was read from
  int32_t mainProgramBytes;
};
extern SubProgramTable gSubProgramTable;

// ---- PreReadBuffer ----
struct PreReadBuffer {
  char texts[PRE_READ_MAX][BLOCK_TEXT_SIZE];
  int32_t lines[PRE_READ_MAX];
  int32_t count;
  int32_t pos;
  int32_t served;
};
extern PreReadBuffer gPreReadBuffer;

// 1 = a block is ready; 0 = none for this call (end of text with
// gProgramEndState set, end of a sub-program file, or a CODE CHECK error).
int32_t NextBlock();
void PrescanNcFile();
int32_t FindSubProgram(int32_t number);
void ReadPluginPathRecord(int32_t *status);
void SkipPluginPathRecord(int32_t *status);
void PushPreReadBlock();
void NextPreReadBlock();
// The text of a block read lately at the current level, found by its line
// there; gBlockText when it is not among them. The moves of a block can be
// cut after later blocks were read (compensation reads ahead), and what
// reports a move names the move's own block.
const char *RecentBlockText(int32_t line);

// Opens a sub-program file (looked for in gNcDir) as the next level. 1 done;
// 0 when all levels are in use, the path does not fit or the file does not
// open (the level is then unchanged).
int32_t EnterSubProgramFile(const char *name, int32_t nameLength);
// Enters program `index` of the in-memory table as the next level. 1 / 0.
int32_t EnterInMemorySubProgram(int32_t index);
// Leaves the current sub-program level (M99); nothing at level 0.
void LeaveSubProgramLevel();
// Leaves every level back to the main program, closing their files: the
// end of a run or a data check, wherever in a sub-program it stopped.
void LeaveSubProgramLevels();
// At M99: starts the current level again from its first line while its
// repeat count asks for another pass. 1 started again; 0 nothing to repeat.
int32_t RepeatSubProgramLevel();

// The main file's write time and size as the run opened it. An editor may
// save the file while the run is paused: a resumed run then reads the saved
// text from the line after gNcLineCounter, not the old text's buffered
// bytes followed by the new file's from that offset. ReopenSavedNcFile: 1
// when the file had changed and is open again there.
void NoteNcFileOpened();
int32_t ReopenSavedNcFile();

// gNcDir := the drive and folder part of the path, with its last separator.
void SetNcDirFromPath(const char *path);

// Allocates the table's index arrays when not yet present. 1 / 0.
int AllocateSubProgramIndex();
// Frees the in-memory table and resets the sub-program call state.
void ResetSubProgramMemory();
// Closes every open file of the source and returns it to its initial state
// (the in-memory table is kept).
void ResetNcSourceState();

#endif
