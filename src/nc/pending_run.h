// Stand-ins for the interpreter, move generator, NC output and report
// functions that the cutting run calls, until their owners land. Values are
// the documented defaults; functions do the least harmful thing (the move
// generator ends the program at once, the writers write nothing).
#ifndef PAXLOM_NC_PENDING_RUN_H
#define PAXLOM_NC_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "nc/pending_ncread.h"
#include "view/view_state.h"  // WindowHandle

enum Motion : int32_t {
  MOTION_RAPID = 0,
  MOTION_LINE = 1,
  MOTION_CW = 2,
  MOTION_CCW = 3,
  MOTION_NURBS = 132,
};

// ---- interpreter and move generator ----
extern int32_t gCode;            // last G number of the move's block
extern double gSpindleSpeed;     // last S
extern int32_t gRotationState;   // 0 off, 1 G68 being read, 2 active, 3 G69 read
extern int32_t gG53Block;        // G53 in the block
extern int32_t gTargetGiven;     // an axis word set the target
extern int32_t gAxisWordInBlock;  // an axis word was read in the block
extern int32_t gSpindleWord;     // S as integer, 0 none
extern int32_t gLengthOffsetPending;  // G49 KEEP: 1 cancelled without motion, 2 applied
extern double gPendingLengthShift;    // the Z shift a pending length change still owes
extern int32_t gRefReturnStage;  // 0, 1 first leg issued, 2 second leg issued
extern int32_t gStartCodeSeen;   // the end-of-record gate is open
extern int32_t gStartCodeBlock;  // this call met the EOR line
extern int32_t gPlaneAxis1, gPlaneAxis2, gPlaneNormalAxis;  // 0 X, 1 Y, 2 Z
extern double gArcNormalTravel;  // normal-axis travel of an arc in a rotated plane
extern double gRunStartPoint[3];
extern double gRunStartWorkOffset[3];  // the work offset ResetNcState kept

void ResetNcState();
void NextMove();
void AdvanceBlockPosition();
int32_t HasPendingCompSegments();
int32_t HasPendingCompSegmentsAtEnd();
// 1 while a sub-move of the current block is still to be served.
int32_t HasPendingSubMoves();

// ---- NURBS ----
struct NurbsCurve {
  double *x, *y, *z, *weights;
  double *knots;
  int32_t order;
  int32_t pointCount;
  int32_t knotCount;
  int32_t allocated;
};
extern NurbsCurve gNurbsCurve;
void FreeNurbsBuffers();
void EvaluateBsplineBasis(int32_t order, int32_t ignored, const double knots[], int32_t span, double u, double out[]);
double MeasureNurbsSpan(int32_t span);

// ---- optimised NC and cut data ----
extern FILE *gOptNcFile;
extern FILE *gCutDataFile;
extern char gOptNcPath[260];
extern char gCutDataPath[260];
void OpenNcOutputs();
void CloseNcOutputs();
void EmitNcMove(int32_t stepKind, int32_t stepNo);
void FinishNcBlock();
void WriteNcStartBlock();

// ---- alarms and reports ----
extern int32_t gInterferenceState;  // 0, 1 recorded in this step, 2 written
extern uint8_t gInterferenceKinds[10];
extern int32_t gInterference2Active;
extern FILE *gInterferenceFile;
extern FILE *gInterference2File;
extern FILE *gLimitLogFile;
extern int32_t gLimitLogMode;   // 1 LIMITP, 2 LIMITSP
extern int32_t gLimitLogLines;
void ShowAlarm(WindowHandle window, int32_t logFlag, const char *caption, int32_t code);
int32_t RecordInterferenceKinds();
void OpenInterference2Report();
void WriteInterference2Entry();
void WriteInterferenceEntry();
void CloseAlarmFile();
void CloseInterferenceFile();
void OpenLimitLog(int32_t toolNo);

// ---- tool requirement list ----
extern double gArborLengthLimit, gNeededUnderHeadLength, gNeededExtraLength;
extern double gMaxCutHeight, gMaxChipWidth, gMaxCentreHeight, gNeededTaperSlope;
extern int32_t gToolMoved;
void WriteToolUsageLine(int32_t stopped, int32_t alarm);

void ResetPendingNcForRun();

#endif
