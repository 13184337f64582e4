// Picking and overlay pieces the view state calls before their own code
// lands: minimal stand-ins.
#ifndef PAXLOM_VIEW_PENDING_GRID_H
#define PAXLOM_VIEW_PENDING_GRID_H

#include <cstdint>

#include "view/view_state.h"

extern double gPickedWorldPoint[3];  // grid-local
extern int32_t gPickedCol, gPickedRow;  // -1 and 0 when nothing was picked
extern int32_t gWatchedCellIndex;       // cell count + 1: no stop point

// Stand-in: picks nothing (col -1, row 0).
void PickAtCursor(WindowHandle hwnd, int *col, int *row);
// Stand-in: recomputes the orientation triad's points; nothing yet.
void UpdateTriadPoints();

#endif
