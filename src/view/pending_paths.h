// The NURBS curve of the path display, until the NURBS curves land.
#ifndef PAXLOM_VIEW_PENDING_PATHS_H
#define PAXLOM_VIEW_PENDING_PATHS_H

#include "view/paths.h"

// Stand-in: draws nothing (the curve is never read while its reader is a
// stand-in).
void DrawNurbsCurve(PenHandle pen);

#endif
