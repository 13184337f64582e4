// The current tool: copies of one tool's records and the cutter profile
// derived from them once per tool change (radii, heights, slopes and their
// squares that the cutting kernels test per cell; neck, shank, holder and
// attachment profile; clearance and grid radii; optimised-feed range).
// SelectTool is called by everything that changes the tool; it never changes
// the table except through its own copies.
#ifndef PAXLOM_DEFS_CURRENT_TOOL_H
#define PAXLOM_DEFS_CURRENT_TOOL_H

#include <cstdint>

#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"

// Record copies. gCurTool.name borrows the table's string; it is valid until
// the table is cleared, which also resets the current tool.
extern ToolRecord gCurTool;
extern ToolLengthRecord gCurToolLength;
extern ArborRecord gCurToolArbor;  // widened for the grid when selected with a pitch
extern OptFeedRecord gCurToolOptFeed;
extern float gCurToolShift;
extern int32_t gCurToolPen;  // 0..7
extern uint8_t gCurPenCode;  // gPenCodeTable[gCurToolPen]
extern AttachmentRecord gCurAttachment;
extern double gCurAttachmentRadii[5];
extern int32_t gCheckAttachment;
extern const uint8_t gPenCodeTable[8];
// A pen number held within 0..7 (the pens of gPenCodeTable).
int ClampPen(int32_t pen);

// Cutter profile.
extern double gCutCornerRadius, gCutCornerRadiusSq;
extern double gCutTipRadius, gCutTipRadiusSq;
extern double gCutBottomSlope, gCutBottomOffset;
extern double gCutSideSlope, gCutSideOffset;
extern double gCutCornerCentreRadius, gCutCornerCentreRadiusSq;
extern double gCutCornerCentreHeight;
extern double gCutBottomEndRadius;
extern double gCutSideStartRadius, gCutSideStartRadiusSq;
extern double gCutRadius, gCutRadiusSq;
extern double gCutOvalHalfWidth, gCutOvalHalfWidthSq, gCutOvalHalfHeight, gCutOvalJoinHeight;
extern double gCutRadiusToolCentreSq;
extern double gCutVerticalRingSq;
extern double gCutShankRadius, gCutShankRadiusSq;
extern double gCutTaperSlope;
extern double gCutNeckSlope;
extern double gCutNeckTopRadius, gCutNeckTopRadiusSq;
extern double gCutShankStartHeight;
extern double gArborProfileHeights[11];
extern double gArborProfileRadii[12];
extern double gArborProfileRadiiSq[12];
extern double gArborTopHeight, gArborTopRadius, gArborTopRadiusSq;
extern double gAttachmentProfileHeights[6];
extern double gAttachmentProfileRadii[6];
extern double gAttachmentTopHalfWidth;
extern float gCurMinOptFeed, gCurMaxOptFeed;
extern double gToolClearance, gCutClearRadius;
extern double gCutGridRadius, gCutGridRadiusSq, gCutGridAllowance;
extern double gCutNeckGridRadius, gCutNeckGridRadiusSq, gCutNeckGridAllowance;
extern double gCutShankGridRadius, gCutShankGridRadiusSq;

// Makes tool n current (outline flag: rebuild the tool display; pitch > 0:
// widen the holder for the grid). Callers select twice, first with pitch 0,
// then with the work pitch. Returns 1 when the tool is current with its
// profile, 0 when n names no defined tool (only its empty record is copied)
// and -1 when the tool's geometry cannot be derived (it is refused with a
// message and no tool is current).
int SelectTool(int n, int outline, double pitch);
void DeriveClearanceRadii();
double EnlargeDiameterForPitch(double diameter);
// Corner-centre radius of an oval-radius tool, or 0 when no root lies
// strictly between d/2 - r and d/2.
double SolveOvalProfileRoot(double a, double b, double r, double d);

// Why a tool record has no profile the kernels can cut: a bottom angle
// outside [0, 90) degrees (the cone turns vertical at 90 and upside down
// beyond), an oval whose ellipse is narrower than the tool's radius with a
// corner radius (the corner arc then meets nothing), or a diameter below 0
// (the tool reaches no node: its moves would cut nothing). The tool table refuses
// such lines; SelectTool refuses such tools from anywhere else.
enum ToolShapeFault {
  TOOL_SHAPE_OK = 0,
  TOOL_SHAPE_BOTTOM_ANGLE = 1,
  TOOL_SHAPE_OVAL_CORNER = 2,
  TOOL_SHAPE_SIDE_ANGLE = 3,
  TOOL_SHAPE_DIAMETER = 4
};
int FindToolShapeFault(const ToolRecord &t);

// No tool current, every derived value back to its initial value.
void ResetCurrentToolState();

#endif
