// Stand-ins of pending_grid.h.
#include "view/pending_grid.h"

double gPickedWorldPoint[3] = {0.0, 0.0, 0.0};
int32_t gPickedCol = -1;
int32_t gPickedRow = 0;
int32_t gWatchedCellIndex = 1;

void PickAtCursor(WindowHandle, int *col, int *row) {
  gPickedCol = -1;
  gPickedRow = 0;
  if (col) *col = -1;
  if (row) *row = 0;
}

void UpdateTriadPoints() {}
