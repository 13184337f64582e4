// Edits of the whole work model: the Z cut, the crop to an XY rectangle,
// rotation and mirror, the move, the turn-over of a model loaded reversed
// and the merge of a second model. The main window's edit commands (and the
// reversed load) call them after SaveWorkSnapshot, so that Undo gives back
// the model before; most read the snapshot buffer set and write the current
// one (without the reference layer they work on the current buffers or on
// copies of them). The offsets are in offset.h, the comparison with the
// basic model in compare.h.
#ifndef PAXLOM_WORK_WORK_EDITS_H
#define PAXLOM_WORK_WORK_EDITS_H

#include <cstdint>

// Results of the edits that can refuse.
enum WORK_EDIT_RESULT : int32_t {
  WORK_EDIT_NO_MEMORY = -9,  // see the edit
  WORK_EDIT_NOTHING = 0,     // nothing changed
  WORK_EDIT_DONE = 1,
};

// The edits' parameters, set by the edit dialogs or a batch command.
extern float gXyzCutTopZ, gXyzCutBottomZ;
extern int32_t gXyzCutLowerToMin;    // the part above the range drops to the old base
extern int32_t gXyzCutFollowBottom;  // cells at the old base follow the new bottom
extern int32_t gRotateMirrorKind;    // 1 +90, 2 180, 3 -90 degrees, 4 mirror X, 5 mirror Y
extern int32_t gMoveWorkKind;        // 1 by gMoveWorkAmount, 2 to gMoveWorkMinimum
extern double gMoveWorkAmount[3];
extern double gMoveWorkMinimum[3];
extern int32_t gMergePriority;  // 1 higher wins, -1 lower wins

// The Z rule of the XYZ cut over every cell of the current buffers; then
// the top is the cut level and base and bottom are its minimum.
void CutAtZValue();

// Keeps the nodes inside the rectangle (clamped to the work; corners taken
// to the nearest node at or below, within a tenth of a pitch), then applies
// the Z rule unless it would change nothing. WORK_EDIT_NOTHING when the
// rectangle leaves fewer than two nodes along a side.
int CropWork(double xMin, double yMin, double xMax, double yMax);

// Turns or mirrors the work by gRotateMirrorKind about the machine origin.
// After a turn by 90 degrees the node counts are exchanged here (the caller
// must not exchange them again) and the row and wall buffers are sized for
// them: WORK_EDIT_NO_MEMORY when that failed, with every layer released as
// AllocateWorkGridLayers releases them. WORK_EDIT_NO_MEMORY without the
// reference layer also when the copies could not be made (nothing changed);
// WORK_EDIT_NOTHING for another kind.
int RotateMirrorWork();

// Moves the work by gMoveWorkAmount (kind 1) or so that its minimum lies at
// gMoveWorkMinimum (kind 2), by gMoveWorkKind; attributes stay.
void MoveWork();

// Turns the work over, mirrored in X (kind 1) or in Y (kind 2): the old top
// lands 10 above the base and the old bottom on top. The keep flags of the
// command line choose the attribute bits that stay. WORK_EDIT_NOTHING for
// another kind, WORK_EDIT_NO_MEMORY when the turned grid has no room.
int TurnWorkOver(int kind);

// Merges gMergeHeights into the work: higher wins (priority above 0) or
// lower wins (merge heights below the base never count). Cells without
// merge data never win. WORK_EDIT_NOTHING without a merge model.
int MergeHeightGrid(int32_t priority);

void ResetWorkEditState();

#endif
