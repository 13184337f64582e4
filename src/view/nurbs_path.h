// The path of a NURBS move: the curve of nc/nurbs.h drawn span by span on
// the view, through the overlay primitives of paths.h (so it is drawn with
// GDI on Windows and into the drawing log natively). Called by
// DrawCurrentMove inside its overlay bracket.
#ifndef PAXLOM_VIEW_NURBS_PATH_H
#define PAXLOM_VIEW_NURBS_PATH_H

#include "view/paths.h"

// Each span with differing knots in trunc(length / PITCH(MOVE)) + 1 equal
// parameter steps (at most ARC_PATH_SEGMENT_MAX), the points rotated and
// mirrored as the move is, with the length offset and, but for the
// command-point path, at the tool tip; a small square at the first point in
// the construction pen when "CONSTRUCTION POINT" is on.
void DrawNurbsCurve(PenHandle pen);

// Segments of one span of the given length at the move pitch.
int NurbsSpanSegmentCount(double length, double pitch);

#endif
