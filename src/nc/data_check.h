// The data check: one pass over the whole NC program through the interpreter
// and the move generator, without cutting, that gathers RunStatistics (path
// lengths, the machining time estimate, extents of all moves and of cutting
// moves, feed and spindle extremes, per-tool lengths and times, and the T, D,
// H, G and M codes used). It follows the cutting run's block handling so
// that tool changes, frames and skipped blocks count the same way.
//
// Called by the data check and fit-work commands; the verification report and
// the information panel read the statistics afterwards. The time of each move
// comes from time_estimate.cpp.
#ifndef PAXLOM_NC_DATA_CHECK_H
#define PAXLOM_NC_DATA_CHECK_H

#include <cstdint>

typedef void *WindowHandle;

enum {
  TOOL_ENTRY_MAX = 200,  // per-tool entries 1..TOOL_ENTRY_MAX
  USED_OFFSET_CODES = 1000,
  USED_GM_CODES = 200,
};

struct RunStatistics {
  double extentMax[3], extentMin[3];        // tool tip, machine coordinates
  double cutExtentMax[3], cutExtentMin[3];  // feed moves below "RAPID FEEDRATE"
  double length1;  // rapid moves
  double length2;  // feed moves
  double lengthF;  // feed moves below "RAPID FEEDRATE"
  double lengthR;  // rapid moves and feed moves at or above it
  double time1;    // rapid moves, tool changes, dwells in rapid mode
  double time2;    // feed moves and dwells in feed mode
  double timeF;    // the part of time2 below "RAPID FEEDRATE"
  double timeR;    // time1 plus feed time at or above it
  double maxFeed, maxCutFeed, minFeed;
  double maxSpindle;
  int32_t lineCount;
  int32_t toolEntryCount;  // entry in use, 1-based
  int32_t toolNumber[TOOL_ENTRY_MAX + 1];
  double toolTime[TOOL_ENTRY_MAX + 1];
  double toolLength[TOOL_ENTRY_MAX + 1];
  double toolCutLength[TOOL_ENTRY_MAX + 1];
  // Used codes; the T codes are the tool table's gToolFlags.
  uint8_t usedD[USED_OFFSET_CODES], usedH[USED_OFFSET_CODES];
  uint8_t usedG[USED_GM_CODES], usedM[USED_GM_CODES];
};
extern RunStatistics gRunStatistics;

extern int32_t gDataCheckMode;     // 1 while the command's scan runs (the interpreter marks G and M codes)
extern int32_t gDataCheckRunning;  // 1 during the scan (no offset alarm file is written)

// Runs the scan. The caller reads gNcErrorCode (0 = success) and
// gRunStatistics afterwards.
void RunDataCheckScan(WindowHandle window);

// Pieces of the scan, for the scan itself and its tests.
void ResetRunStatistics();  // start values; entry 1 holds the current tool
// The tool-change decision of one move by "ATC TYPE"; a change only makes the
// tool current and counts the change time.
void CountDataCheckToolChange();
// Counts the current move (machine positions already set): dwell, used
// codes, lengths and times, feed extremes, extents.
void CountDataCheckMove();

void ResetDataCheckState();

#endif
