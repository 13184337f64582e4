// Questions about the work under a move that change nothing: does a rapid
// pass through material, and how high must the tool stay to clear the work
// along an air move. The NC side (rapid splitting, the optimised NC output)
// asks them; they read the current height grid and the current tool.
#ifndef PAXLOM_WORK_HEIGHT_QUERY_H
#define PAXLOM_WORK_HEIGHT_QUERY_H

// 1 with out = the machine XY of the first node (rows upward, columns left to
// right) inside the XY rectangle of the machine points p0 and p1 that lies
// above the tool tip at tool-axis position z; 0 when there is none, no work,
// or the run is not a cutting run.
int FindCellAboveInBox(const double *p0, const double *p1, double z, double *out);
// The lowest tip Z, not below pos[2], at which the tool placed at the
// grid-local pos[0], pos[1] clears every node around it.
double GetToolSeatHeight(const double *pos);
// The height the tool must keep along the move between two machine points;
// -9999999 when nothing lies under it.
double GetMaxSeatHeightAlongMove(const double *from, const double *to);

#endif
