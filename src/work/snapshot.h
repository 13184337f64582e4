// The second buffer set of the work grid as a snapshot: taken before each run
// or undoable edit, swapped by the undo command, read by the edits and the
// removed-volume figure. Also the grid maintenance that changes the pitch:
// thinning to a coarser grid and the automatic pitch of a new model box.
//
// Everything here needs the reference layer (gKeepReferenceLayer) except the
// thinning and the automatic pitch.
#ifndef PAXLOM_WORK_SNAPSHOT_H
#define PAXLOM_WORK_SNAPSHOT_H

#include <cstdint>

// The parameters of whichever buffer set is not current.
struct WorkSnapshot {
  int32_t markState;
  double maxX;
  double maxY;
  double topZ;
  double controlPoint[3];
  double originX;
  double originY;
  double baseZ;
  int32_t workState;
  int32_t countX;
  double workOffset[3];
  int32_t countY;
  double pitch;
};

extern WorkSnapshot gWorkSnapshot;
extern double gVolumeDifference;

void SaveWorkSnapshot();
// The snapshot buffer set (the one not current), which the edits read while
// they write the current one; null without the reference layer.
float *GetSnapshotHeights();
uint8_t *GetSnapshotAttrs();

// What an edit reads: the snapshot buffers, or without the reference layer
// copies of the current heights (and attributes) taken by Take, which
// returns 0 when they could not be made.
struct WorkEditSource {
  const float *heights = nullptr;
  const uint8_t *attrs = nullptr;
  float *heightCopy = nullptr;
  uint8_t *attrCopy = nullptr;

  int Take(int withAttrs);
  ~WorkEditSource();
};
// Undo: exchanges the live model with the snapshot; twice restores it.
void SwapWorkSnapshot();
// Thins the grid to gThinCount times the pitch, in place.
void CoarsenWorkGrid();
// PITCH(WORK) AUTO: the finest table pitch within the cell budget.
void ChooseAutoPitch();
// gVolumeDifference = current minus snapshot volume (trapezoidal weights).
void ComputeGridVolumeDifference();

void ResetSnapshotState();

#endif
