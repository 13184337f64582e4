// The current tool as a wire figure over the work: rings around the tool
// axis at the heights where its profile changes (36 points each), joined by
// generator lines, with the holder and the machine attachment. This file
// builds the rings when a tool becomes current, places them at a tool
// position, works out the tool's screen box and which pen draws each band;
// tool_outline_gdi.cpp draws them and moves the drawn tool during a run.
// Everything does nothing in batch mode.
#ifndef PAXLOM_VIEW_TOOL_OUTLINE_H
#define PAXLOM_VIEW_TOOL_OUTLINE_H

#include <cstdint>

#include "defs/machine.h"
#include "defs/tool_table.h"
#include "view/dirty_redraw.h"
#include "view/view_state.h"

enum : int32_t {
  TOOL_RING_MAX = 47,
  TOOL_RING_POINTS = 36,
  TOOL_POINT_MAX = TOOL_RING_MAX * TOOL_RING_POINTS,  // 1692
};

// ToolOutline
extern int32_t gToolRingCount;       // rings in use
extern int32_t gToolCutRingCount;    // rings up to the top of the cutting edge
extern int32_t gToolShankRingCount;  // rings up to the closing ring; holder rings follow
extern double *gToolRingRadius, *gToolRingHeight;  // TOOL_RING_MAX each
extern int32_t gToolRingPoints;                    // 36
extern double *gToolRingX, *gToolRingY;            // TOOL_POINT_MAX each, ring after ring
extern int16_t *gToolScreenPoints;                 // x plane, then the y plane gToolScreenYOffset later
extern int32_t gToolScreenYOffset;                 // ring count x 36
extern ScreenPoint gAttachmentScreenPoints[8 * ATTACHMENT_MAX_SECTIONS];  // 4 bottom, 4 top corners
extern int32_t gToolBoxMinX, gToolBoxMinY, gToolBoxMaxX, gToolBoxMaxY;

// Allocated once the tool table is read, freed at shutdown.
void AllocToolDrawBuffers();
void FreeToolDrawBuffers();

void BuildToolProfile(ArborRecord arbor);
// position: the control point in the NC frame.
void ProjectToolOutline(const double position[3]);
void ComputeToolScreenBox();
void DrawToolOutline(DrawSurface hdc);
void RedrawToolAtPosition(DrawSurface window, DrawSurface offscreen, const double position[3]);

// The current tool's hook: tool pen and outline, from the table's own
// (unwidened) arbor of the tool.
void RefreshToolPenAndOutline(const ArborRecord *tableArbor);

// Pens of the figure.
enum TOOL_PEN : int32_t { TOOL_PEN_NONE = 0, TOOL_PEN_CUT = 1, TOOL_PEN_SIDE = 2, TOOL_PEN_ARBOR = 3 };
// The pen of the generator lines of band b (ring b to ring b + 1); NONE for a
// band that is not drawn.
int ToolBandPen(int band);
// 1 when the machine has attachments and the current tool carries one.
int HasMountedAttachment();
// The old tool box as the tool redraw restores it: clamped to the view, its
// bottom 2 pixels lower first. 0 when nothing is left.
int ToolRestoreRect(ScreenRect *rect);

void ResetToolOutlineState();

// ---- drawing side (tool_outline_gdi.cpp / tool_outline_posix.cpp) --------
// Recreates the tool pen when the wanted tool-top colour changed.
void RefreshToolPen();

#endif
