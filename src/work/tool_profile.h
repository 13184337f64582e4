// Height of the current tool assembly's lower surface (cutter, neck and
// taper, holder) at a horizontal distance from its axis, for a given tip
// height, from the cutter profile SelectTool derived. The single-pass sweep
// of the fast runs asks it for every cell it may lower; the row-band kernel
// of the normal runs evaluates the same zones inline. Plain functions: no
// checks, nothing written.
#ifndef PAXLOM_WORK_TOOL_PROFILE_H
#define PAXLOM_WORK_TOOL_PROFILE_H

// tipZ: height of the tool tip; cornerCentreZ: height of the corner-arc
// centre (gCutCornerCentreHeight + tipZ); d >= 0 the distance and d2 its
// square.
double ToolProfileZ(double tipZ, double cornerCentreZ, double d, double d2);
// The same from the square alone; the root is taken only where a zone needs d.
double ToolProfileZFromSquare(double tipZ, double cornerCentreZ, double d2);

#endif
