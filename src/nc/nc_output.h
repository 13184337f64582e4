// The optimised NC output of an optimising run. The run hands every
// interpolation step to EmitNcMove; steps are collected into output blocks
// (a feed block per stretch of one move with one feed, an escape block per
// stretch of air steps, which may run across moves) and each block is
// written when the next one begins: feed blocks with the feed chosen from
// the current tool's optimised-feed table, escape blocks as rapids lifted
// over the highest work under their path. The same step stream feeds the
// cut-data file (cut_data.h).
//
// Called by the run driver (open, start block, T/M/S lines, close) and by
// the cutting steps of a move (EmitNcMove). Nothing here cuts or draws.
#ifndef PAXLOM_NC_NC_OUTPUT_H
#define PAXLOM_NC_NC_OUTPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Output kind of a block.
enum OutputKind : int32_t { OUTPUT_ESCAPE = 0, OUTPUT_FEED = 1 };
// Step kind handed to EmitNcMove.
enum StepKind : int32_t { STEP_AIR = 0, STEP_CUTTING = 1 };

struct OptNcWriterState {
  int32_t pendingKind;      // OutputKind of the pending block; -1: none pending
  int32_t pendingStepKind;  // step kind of its first step
  int32_t pendingMotion;    // 0-3 (a NURBS move counts as 1)
  int32_t pendingLine;      // gNcLineCounter when the block began
  int64_t pendingSubLine;   // and its line inside a sub-program (SubProgramLine)
  int32_t pendingPlane;     // gPlane when the block began
  int32_t pendingFeed;      // output feed of the block
  double pendingCentre[3];  // arc centre of the move that began the block
  double pendingEnd[3];     // control point after the block's latest step
  double prevEnd[3];        // end of the last written block
  int32_t lastX, lastY, lastZ;  // last written, in output units (X before the machine type)
  int32_t lastFeed;             // -1: none
  int32_t lastMotion;           // -1: none
  int32_t lastKind, lastStepKind;  // -1: none
  int32_t lastLine;
  int64_t lastSubLine;
  int32_t lastPlane;  // 17 at first
  double escapeThreshold;  // "ESCAPE-WIDTH", or 3 x "PITCH(WORK)" when that is 0
  // The work offset the held positions are taken in, and the entry of it
  // the output last selected.
  double frameOffset[3];
  int32_t frameIndex;
};
extern OptNcWriterState gOptNcWriter;

// The optimised NC file of the run, null when none is written; its path.
extern FILE *gOptNcFile;
extern char gOptNcPath[260];
// Set by CloseNcOutputs: 1 when the file was created and written to its end.
extern int32_t gOptNcWritten;
// Height above the target at which an escape turns from rapid to feed. The
// settings reader leaves it 0 ("V-APPROACH" is read and set to 0).
extern double gVApproach;

// Opens the optimised NC and cut-data files that the settings ask for; a file
// that cannot be created is reported and left out. Resets the writer state.
void OpenNcOutputs();
// Writes what is pending and closes both files; a file that could not be
// written to its end is reported. Returns 1 when every file the settings
// asked for was written, 0 otherwise.
int CloseNcOutputs();
// One interpolation step (StepKind, step number 1..n of its move).
void EmitNcMove(int32_t stepKind, int32_t stepNo);
// Writes the pending block so that a T, M or S line may follow, and makes
// the next block write its G code and F again.
void FinishNcBlock();
// The T, M and S words of a block as a line of their own (the pending block
// is finished first). toolWord 0 and sWord 0: none.
void WriteNcCodeLine(int32_t toolWord, const int32_t *mCodes, int32_t mCount, int32_t sWord);
// The G92 block of the run: the new position becomes the written one.
void WriteNcStartBlock();

// ---- pieces, also for the tests ----
// "OPTNC.NC", or the NC file's name with the suffix after its first '.'.
// 0 when the result does not fit.
int MakeOptimisedNcName(char *out, size_t capacity, int32_t autoName);
void ResetNcOutputState();
// The address and the value in output units as "DECIMAL POINT" asks, into
// out; the length written (the text is cut to capacity).
int FormatNcWord(char *out, size_t capacity, const char *address, int64_t value);
void WriteNcWord(const char *address, int64_t value);
// The output feed of the current step for a block of the given kind.
int32_t ChooseOutputFeed(int32_t kind, int32_t stepKind);
int32_t LookUpOptimisedFeed();
void FlushOptimisedBlock(int32_t final);

void ResetNcOutputGlobals();

// ---- shared with the cut-data file ----
// Truncated toward zero, defined for every value (NaN gives 0).
int32_t TruncateToInt32(double v);
// The EOR character and a line end, unless EOR is blank.
void WriteEorLine(FILE *f);
// The NC file's name (at most 64 bytes) with everything after its first '.'
// replaced by the suffix, or "." and the suffix appended. 0 when it does not fit.
int MakeAutoOutputName(char *out, size_t capacity, const char *ncPath, const char *suffix);
// The name joined to the folder, or to the NC file's folder when the folder
// is empty. 0 when it does not fit.
int MakeOutputPath(char *out, size_t capacity, const char *folder, const char *name);
// Opens an output file with a large buffer, as a save stream (port.h): the
// old file is replaced only when the new one is complete. Reports and
// returns null when it cannot be created.
FILE *CreateRunOutput(const char *path, const char *mode);
// Closes it and puts it in place; 1 when everything reached the file, else
// reported and 0 (the old file stays). Plain streams are closed alike.
int FinishRunOutput(FILE *f, const char *path);
// Closes both files without finishing them (a reset, or a run opened anew).
void CloseNcOutputFiles();

#endif
