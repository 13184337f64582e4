// The cut-data file of an optimising run: every interpolation step with its
// NC line, motion, control point, cut side, removed amount and the output
// feed the optimiser chose. Text ("CUT-DATA" 1, 2) is one line per step;
// binary (3, 4) is a 12-byte start position and then, per step, two flag
// bytes and the fields that changed from the step before.
//
// Opened and closed by the NC output (nc_output.h) and fed from its step
// stream; the run driver adds the text form's tool-change lines.
#ifndef PAXLOM_NC_CUT_DATA_H
#define PAXLOM_NC_CUT_DATA_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct CutDataRecord {
  int16_t tool;
  int32_t block;   // NC line number of the move
  uint8_t gcode;   // motion 0-3, 132 NURBS; 92 before the first step
  float x, y, z;   // control point after the step
  int32_t feed;    // programmed feed, truncated
  int8_t cutKind;  // cut side; -1 nothing cut
  float cutAmount;  // torque or volume rate by "V-VALUE"
  int32_t outFeed;
};

// The largest binary record: two flag bytes and every field.
enum { CUT_DATA_RECORD_MAX = 2 + 2 + 4 + 1 + 4 * 3 + 4 + 1 + 4 + 4 };

extern FILE *gCutDataFile;
extern char gCutDataPath[260];
// Set by CloseCutDataFile: 1 when the file was created and written to its end.
extern int32_t gCutDataWritten;

// "CUTDATA.TXT" / "CUTDATA.BIN", or the NC file's name with the kind's
// suffix. 0 when it does not fit.
int MakeCutDataName(char *out, size_t capacity, int32_t autoName, int32_t kind);
// Opens the file of "CUT-DATA" (reported and left out when it cannot be created).
void OpenCutDataFile();
// The binary start position is written again before the next record.
void MarkCutDataHeaderDue();
// A G92 start block at the new position.
void WriteCutDataStart(const double position[3]);
// One record of the current step (the step kind is not written).
void WriteCutDataRecord(int32_t stepKind, int32_t stepNo, int32_t outFeed);
// "T%02d" of a tool change (text form only).
void WriteCutDataToolChange(int32_t tool);
// Closes the file; 1 when it was written to its end or none is open and
// none was asked for, else 0 (a failure is reported).
int CloseCutDataFile();
// Closes without finishing.
void AbandonCutDataFile();

// The binary form of cur against prev into out (at least
// CUT_DATA_RECORD_MAX bytes); the bytes written.
size_t EncodeCutDataRecord(const CutDataRecord &prev, const CutDataRecord &cur, uint8_t *out);
// One text line of the current step into the buffer; its length, or -1.
int FormatCutDataLine(char *buffer, size_t capacity, int32_t stepNo, int32_t outFeed);

void ResetCutDataGlobals();

#endif
