// STL and VRML export of the work model, for other programs: a closed solid
// made of the top surface, four side walls down to the base Z and the
// bottom, written as STL (text, or binary in Intel or Motorola byte order)
// or as a VRML 2.0 IndexedFaceSet; or the heights alone as a VRML 2.0
// ElevationGrid. The top surface is reduced by merging runs of flat or ruled
// grid quads into rectangles; a wall quad spans a run of equal edge heights.
//
// Node (col, row) lies at (originX + col x pitch, originY + row x pitch,
// height), in single precision. The file is gWorkOutputPath, written beside
// it and put in its place only when complete, so a failed export leaves the
// old file as it was. The save command of the main window calls these; the
// STL import is elsewhere.
#ifndef PAXLOM_WORK_STL_EXPORT_H
#define PAXLOM_WORK_STL_EXPORT_H

#include <cstdint>
#include <cstdio>

// The solid as the kind says: STL_KIND_TEXT text STL, STL_KIND_VRML an
// IndexedFaceSet, STL_KIND_BINARY_MOTOROLA binary with every 32-bit word
// swapped, any other kind binary in Intel order (a ".STL" name wins over
// the format the save asked for). 1 written; 0 when there is no work, or the
// file could not be made, written or put in place (the old file stays).
int ExportWorkMesh(int32_t kind);
// The heights as a VRML ElevationGrid, the last row first. 1 or 0 as above.
int ExportElevationGrid();

// A quad V0, V1, V2, V3 (x, y, z each) as the facets (V0, V1, V2) and
// (V3, V2, V1), each with the unit normal of (second - first) x
// (third - first); a facet without a normal is left out. Text facets for
// STL_KIND_TEXT, else binary records (swapped for Motorola order); every
// facet written counts in *facets. 1, or 0 when a write failed.
int WriteStlQuad(int32_t kind, FILE *file, const float vertices[12], uint32_t *facets);

#endif
