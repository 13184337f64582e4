// The block interpreter: turns one NC block into modal state, the target of
// the block's move and the parameters of cycles, offsets, reference returns
// and sub-program calls, in the controller's dialect (FANUC family with its
// MAZAK and SIEMENS flags, OSP, HEIDENHAIN in ISO form).
//
// The G, T and M words are read in interp_gtm.cpp, the other address words in
// interp_address.cpp, and the work after the last word (rotation levels, arc
// geometry, G92, G52, the zero-feed check) with the coordinate frames and the
// reset in interp_complete.cpp. The move generator calls InterpretBlock and
// turns its result into elementary moves; it does not move anything itself.
#ifndef PAXLOM_NC_INTERPRETER_H
#define PAXLOM_NC_INTERPRETER_H

#include <cstdint>


enum Motion : int32_t {
  MOTION_RAPID = 0,
  MOTION_LINE = 1,
  MOTION_CW = 2,
  MOTION_CCW = 3,
  MOTION_NURBS = 132,
};

enum NcError : int32_t {
  NC_ERROR_ARC_RADIUS = 1,
  NC_ERROR_ZERO_FEED = 2,
  NC_ERROR_NO_START_CODE = 3,
  NC_ERROR_CHARACTER = 4,
  NC_ERROR_DECIMAL_POINT = 5,
  NC_ERROR_REVERSE_ARC = 6,
  NC_ERROR_OUT_OF_RANGE = 7,     // a word's number does not fit its table
  NC_ERROR_INCH = 8,             // G20: programs in inches are not read
  NC_ERROR_ABSOLUTE_CENTRE = 9,  // G90.1: arc centres as absolute positions are not read
  NC_ERROR_POLAR = 10,           // FANUC G16: polar coordinates are not read
  NC_ERROR_SUB_PROGRAM = 11,     // a called sub-program is not in memory or its file does not open
  NC_ERROR_SUB_NESTING = 12,     // a call with every sub-program level in use
  NC_ERROR_PATH_RECORD = 13,     // a read plug-in's record holds a position or feed that is no sound number
  NC_ERROR_RADIUS_WORD = 14,     // SIEMENS CR=: an arc radius written so is not read
  NC_ERROR_WORD_FORM = 15,       // SIEMENS/OSP "X=…", SIEMENS CYCLE81(…): a word in a form not read
  NC_ERROR_NC_FILE = 16,         // the NC file does not open (gone since its selection)
  NC_ERROR_SUB_MEMORY = 17,      // a called sub-program may lie past what memory held of the NC file
};

enum {
  CYCLE_NONE = 80,
  ROTATION_LEVEL_MAX = 2,
  G_CODE_MIRROR_CANCEL = 501,  // G50.1
  G_CODE_MIRROR = 511,         // G51.1
  G_CODE_G92_PRESET = 921,     // G92.1
  DIALECT_FANUC = 0,
  DIALECT_OSP = 1,
  DIALECT_HEIDENHAIN = 11,
};

// ---- NcModalState ----
struct NcModalState {
  int32_t incremental;  // 0 G90, 1 G91
  int32_t returnLevel;  // 1 initial (G98), 0 R level (G99), 2 OSP G71 level
  int32_t cycleCode;    // 73, 74, 76, 81-89 ...; CYCLE_NONE = none
  int32_t heidCycle;    // cycle defined by G70-G89, run at M99
  double cycleInitialLevel;
  int32_t cycleRepeat;
  int32_t cycleIncremental;
  int32_t mCode;  // -1 none
  int32_t toolWord;
  int32_t selectedTool;
  int32_t dNumber, hNumber;
  int32_t compDir;    // G40 0, G41 +1, G42 -1
  int32_t lengthDir;  // G43 +1, G44 -1, G49 0
  double lengthOffset;
  int32_t spindleDir;  // M3 +1, M4 -1, M5 0
  double feed;         // last programmed F
  int32_t refReturn;   // per block: 0, 1 G28/G30, 2 G29, 3 G27
  int32_t scalingOn;
  double scaleCentre[3];
  double scaleFactor;         // the uniform factor (P)
  double scaleAxisFactors[3];  // the per-axis factors in force
  int32_t mirrorX, mirrorY, mirrorZ;
  double mirrorCentre[3];
  double dwell;  // seconds
};
extern NcModalState gNcModalState;

extern int32_t gPlane;  // 17, 18, 19; negative when the axis assignment reverses it
// The G code that decides how the block's words are read: its one-shot code
// (G10, G28-G30, G51, G52, G53, G68, G92, G50.1 = 501, G51.1 = 511) wherever
// it stands, else the last G of the block.
extern int32_t gCode;
extern double gCutterCompOffset;
extern double gSpindleSpeed;
extern int32_t gReferencePointIndex;  // 0 first, 1 second ...
extern int32_t gRotationState;        // 0 off, 1 G68 read, 2 active, 3 G69 read
extern int32_t gScaleUniform;
extern int32_t gMirrorActive;
extern int32_t gProgrammedMotion;
extern double gLastProgrammed[3];
extern int32_t gProgramEndState;  // 0 running, 1 end with sub-moves pending, 2 ended
extern int32_t gNcErrorCode;

// ---- CurrentMove ----
struct CurrentMove {
  int32_t lineNo;
  int32_t motion;  // Motion
  double start[3], end[3], centre[3];
  double startDir[3], endDir[3];
  double startRadius, endRadius, sweep, length, feed;
  double arcNormal[3], arcPerpDir[3];
  double machineStart[3], machineEnd[3], machineCentre[3];
};
extern CurrentMove gCurrentMove;

extern double gControlPoint[3];      // machine coordinates of the control point
extern double gActiveWorkOffset[3];  // work offset in force

// ---- Per-block state ----
extern double gArcOffset[3];  // I/J/K by machine axis
extern int32_t gIjkGiven;     // HEIDENHAIN: 2 = the centre has been taken over
extern int32_t gArcCentreMode;  // 1 I/J/K, 2 R (never cleared)
extern double gArcRadius;       // R of an arc block
extern double gHelicalRise;     // end - start on the normal axis of the last arc
extern int32_t gDwellBlock, gAxisWordInBlock, gG53Block, gLocalShiftBlock;
// G92.1: one bit per axis it named (bit 0 X), cleared with the block flags.
extern int32_t gG92PresetAxes;
extern int32_t gG49Block;  // the block holds G49
extern double gBlockStartLengthOffset;  // the length offset in force when the block began
// SIEMENS T="name" whose name no tool of the table has (it selects none),
// until the next T word; empty otherwise.
extern char gUnmatchedToolName[64];
extern int32_t gBlockAutoLengthH;  // H number this block took as the tool's height (H-CODE VALUE AUTO), else 0
extern int32_t gTargetGiven;
extern int32_t gSequenceNumber, gProgramNumberWord, gSpindleWord;
extern int32_t gG10Mode;    // G10 with the offset memory
extern int32_t gG10Kind;    // L value; L20 is kept as 20 (P + 6, work offsets)
extern int32_t gG10Number;  // P; -1 when refused
extern double gCycleBottom, gCycleRLevel, gCyclePeck;  // kept while the cycle runs
extern int32_t gCycleSuppressed;                       // OSP N..CYL
extern double gOspReturnLevel;
extern int32_t gOspG71Pending;  // the next tool-axis word is the OSP return level
extern int32_t gOspOffsetSelect;  // 15 or 16 after G15/G16 until H
extern int32_t gOspOffsetIndex;   // the system G16 H returns to after its block (-1 none)
extern double gRefIntermediate[3];
extern int32_t gRefIntermediateGiven[3];
extern double gRefReturnTarget[3];
extern int32_t gRefReturnTargetGiven[3];
extern int32_t gRigidTapMode;
extern double gRigidTapSpeed, gRigidTapFeed;
extern int32_t gLengthOffsetPending;  // G49MODE KEEP: 1 cancelled, 2 axis word since
extern int32_t gCornerArcRequested;
extern int32_t gArcSwapPending;
extern int32_t gBlockMCode;  // last M of this block, -1 none
extern int32_t gBlockOwnGCode;  // a G word of this block read as its number alone
// Every M code of the block in the order written (the first
// BLOCK_M_CODES_MAX of them); like mCode, cleared again for the block's
// later moves.
enum { BLOCK_M_CODES_MAX = 8 };
extern int32_t gBlockMCodes[BLOCK_M_CODES_MAX];
extern int32_t gBlockMCodeCount;
// 1 when the block's M codes hold code (M06 among M03 and M08 too).
int32_t BlockHasMCode(int32_t code);
// A sub-program call of this block: its L (how often it runs, 0 not given)
// and the level it opened (0 none yet).
extern int32_t gSubCallRepeat, gSubCallLevel;
void SetSubCallRepeat(int32_t repeat);

// ---- Coordinate frames ----
extern double gLocalOffsets[201][3];  // G52 shift per work offset entry
extern double gG92Shift[3];
extern int32_t gActiveWorkOffsetIndex;
extern int32_t gG92Done;
extern double gRunStartPoint[3];
extern double gRunStartWorkOffset[3];  // the work offset at ResetNcState, for the path display and an abort
extern double gPreviousWorkOffset[3];  // G52: the offset before the block
extern double gNewWorkOffset[3];       // G52: the offset after it
extern int32_t gPlaneAxis1, gPlaneAxis2, gPlaneNormalAxis;

// Rotation levels; slot gRotationLevels is the one being defined.
extern int32_t gRotationLevels;
extern double gRotationCentre[ROTATION_LEVEL_MAX + 1][3];
extern double gRotationAngles[ROTATION_LEVEL_MAX + 1];
extern int32_t gRotationAxis[ROTATION_LEVEL_MAX + 1];  // 0 plane, 1 X, 2 Y, 3 Z
extern int32_t gRotationPlaneAxes[ROTATION_LEVEL_MAX + 1][3];
extern double gRotationSin[ROTATION_LEVEL_MAX + 1];
extern double gRotationCos[ROTATION_LEVEL_MAX + 1];
extern int32_t gRotationCentreGiven[3];  // axis words of the G68 block

// Interprets one block ending in "\n" (the "\n" itself is not read).
void InterpretBlock(const char *block);
// Every modal value back to its initial state before a run.
void ResetNcState();
void SelectPlaneAxes();
void ResetWorkOffset();
void ScaleCoordinate(int32_t axis, double *value);
void ScalePlanePoint(const int32_t axes[3], const double point[3], double out[3]);
// The factor the scaling gives the axis' coordinates: 1 with scaling off or
// without effect on the axis.
double AxisScaleFactor(int32_t axis);
// 1 when exactly one of the two in-plane axes is mirrored.
int32_t GetPlaneMirrorParity();

// Shared by the three interpreter files.
// Reads the address word at *position when there is one (1), else 0. *stop
// is set when the rest of the block is not to be read.
int32_t ReadAddressWord(int32_t *position, const char *block, int32_t *stop);
void CompleteBlock();
// Arc centre, directions, radii, sweep and length of gCurrentMove.
void ComputeArcGeometry();
// The same for an arc whose centre is already in gCurrentMove.centre.
void ComputeArcFromCentre();
// Puts the offset `next` in force and re-expresses the current position in
// it, so that position + offset stays where it was.
void MoveActiveWorkOffset(const double next[3]);
void SelectWorkOffset(int32_t index);     // FANUC G54-G59, G54 P, G54.1
void SelectOspWorkOffset(int32_t index);  // OSP G15 H
// Length offset of H number h (as G43, +1) or cancelled (as G49).
void ApplyLengthOffset(int32_t h, int32_t dir);
void CancelLengthOffset();
// The tool a block changes to is put in after the block's words were read:
// an H the block took as the tool's height is retaken from the new tool.
void RetakeBlockAutoLengthOffset();
// NC error for a number from the program that its table cannot hold: the
// word (its letter at letterPosition) is kept for the alarm text.
void RaiseIndexError(const char *block, int32_t letterPosition);
extern char gNcErrorWord[16];  // the word of NC errors 7 and 15
// NC error 15 for a word written in a form the reader does not know; its
// first `length` characters, without blanks, name it in the alarm.
void RaiseWordFormError(const char *block, int32_t position, int32_t length);
// NC error 11 for a call whose program cannot be found: `name` is the
// program as the alarm names it ("O0012", "<SUB1.NC>").
void RaiseSubProgramError(const char *name);
// The same for program number n.
void RaiseSubProgramNumberError(int32_t n);
// The same for program number n looked up in memory; NC error 17 instead
// when memory ran out before the prescan reached the end of the file, as the
// program may lie past that point.
void RaiseMemoryProgramError(int32_t n);
// NC error 12 for a call made with every sub-program level in use.
void RaiseSubProgramNestingError();
extern char gNcErrorProgram[40];  // the program of NC error 11
// NC error 4 at a character the word cannot take (the sign of a negative
// feed).
void RaiseCharacterError(const char *block, int32_t position);
// An axis word's value as the move's target: reversed by the axis code,
// added to the last programmed position under G91, scaled; also for the
// control points of a NURBS curve.
void SetAxisTarget(int32_t axis, double value);
// Machine axis 0-2 driven by the program letter, or -1.
int32_t AxisOfLetter(char c);
int32_t ArcAxisOfLetter(char c);
int32_t IsAxisReversed(int32_t axis);
int32_t IsCycleActive();
void CloseSubProgramLevel();

#endif
