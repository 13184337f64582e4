// The [Define] section of the settings file: view and drawing, the work grid
// and its reference points, hand tools, machining checks, the comparison
// display, threads and keys, the magazine size and the thinning edit. The
// colour keys in the middle of it are colors.h's.
//
// The settings reader (settings.cpp) calls the two blocks in its section
// order; nothing else reads them.
#ifndef PAXLOM_DEFS_DEFINE_SETTINGS_H
#define PAXLOM_DEFS_DEFINE_SETTINGS_H

#include <cstdint>

// First block.
extern int32_t gOptimizeDrawing;
extern float gOptimizeDots;  // at least 1
extern int32_t gMeshMode;
extern int32_t gDisplayGuidance;  // 0 no, 1 yes, 2 detail
extern int32_t gTargetAreaOn;
extern double gTargetArea[6];  // two opposite corners x, y, z
extern int32_t gColorMode;     // 0 tool-pen, 1 other
extern int32_t gToolTopColorMode;  // 1 specified, 0 pen
extern float gWorkMargin[3];
extern int32_t gLoadControlPointMode, gNewControlPointMode;  // 0 box-top, 1 current, 2 specify
extern double gLoadSpecifiedPoint[3], gSpecifiedPoint[3];
// "TOOL BASE POINT"
enum ToolBasePoint : int32_t {
  TOOL_BASE_BOTTOM = 0,
  TOOL_BASE_BALL_CENTER = 1,
  TOOL_BASE_F_CENTER = 2,
  TOOL_BASE_R_HEIGHT = 3,
  TOOL_BASE_LENGTH_TOP = 4,
  TOOL_BASE_ARBOR_TOP = 5,
};
extern int32_t gToolBasePoint;  // ToolBasePoint
extern double gMinWorkPitch;
extern double gWorkPitchSetting;
extern int32_t gWorkPitchAuto;
extern int32_t gAutoPitchCells;
extern int32_t gMovePitchAuto;
extern double gMovePitchFactor;
extern double gMovePitch;
// The finest move pitch taken, as a share of the work pitch: finer steps
// only cost time (and a pitch of nearly 0 would never end a move).
const double kMinMovePitchRatio = 0.001;
// 1 when movePitch is a number of at least kMinMovePitchRatio x workPitch.
int IsMovePitchSound(double movePitch, double workPitch);
extern float gWeldingHeight, gWeldingWidth;
extern int32_t gWeldingPen;
extern float gGrinderDepth, gGrinderWidth;
extern int32_t gGrinderPen;
extern float gPaperDepth, gPaperWidth;
extern int32_t gPaperPen;
extern float gBrushWidth, gHeraWidth;
extern int32_t gRapidCutCheck;   // 0 off, 1 on, 2 stop
extern int32_t gArborCheck;      // 0 no, 1 output, 2 cut, 3 yes, 4 stop
extern int32_t gLengthType;      // 1-4
extern int32_t gHeightCheck;     // 0 no, 1 output, 2 yes, 3 stop
extern int32_t gChipWidthCheck;  // as gHeightCheck
extern int32_t gSpindleCheck;    // 0 no, 1 yes, 2 stop
extern int32_t gSpindleCheckLimits;
extern double gSpindleLowerLimit, gSpindleUpperLimit;
extern int32_t gAnyCheckStops;
extern double gRapidFeedThreshold;
extern int32_t gToolClearanceMode;  // 0 no, 1 yes, 2 value
extern double gToolClearanceValue;
extern int32_t gArborClearanceMode;
extern double gArborClearanceValue;
extern int32_t gPathWhileCutting, gPathWithResult;
extern int32_t gToolDisplay, gConstructionPointDisplay, gBoundaryBox, gBasicAxis, gProgressBar;
extern char gProgressName[24];
extern int32_t gFitOnResize;
extern int32_t gSoundOn;
extern int32_t gIgnoreRapidMoves;
extern int32_t gDifferenceMode;  // 1 always, 0 tmp
extern int32_t gNcThreadCount, gNcWorkerCount;
extern int32_t gOffsetThreadCount;
extern int32_t gVolumeUnitM3;
extern float gOffsetAmount;
extern int32_t gStopKeyCode, gEscapeKeyCode;  // virtual keys
extern int32_t gDiscolorationMode;
extern float gDiscolorationUpper, gDiscolorationLower;
extern int32_t gDifferenceArea;  // 1 plus, -1 minus
extern double gDifferenceMargin;
extern int32_t gDifferenceDirection;  // 0 height, 1 normal
extern int32_t gDifferencePenColor, gDifferencePen;
extern int32_t gDifferenceRecolor;
extern double gDifferenceOffset;
extern int32_t gImeNew;
// Second block.
extern float gExpandRate;
extern int32_t gThinCount, gThinXEdge, gThinYEdge;

enum { MAX_MAGAZINE_LIMIT = 9999 };  // the largest tool number a T word can name

void ReadDefineFirstBlock();
void ReadDefineSecondBlock();  // also allocates the tool table

// The values before the settings are read.
void ResetDefineSettingsState();

#endif
