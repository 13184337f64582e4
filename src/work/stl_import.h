// STL import: a solid rasterised into a height grid, every node taking the
// highest facet above it (the top envelope; undercuts are lost and vertical
// faces become steps between nodes). One facet reader serves three passes
// over a file: the bounding box, the rasterisation into the work, basic or
// merge model, and the wire frame drawn over the view. An optional tilt
// about a coordinate axis (the load tilt of the command line and the tilt
// dialog) turns every vertex while reading.
//
// Text STL is read in lines of up to 255 characters (the rest of a longer
// line is skipped); binary STL (little-endian, or every 32-bit word swapped)
// is read only as far as it holds whole facet records, whatever its facet
// count says. Facets with a coordinate that is not a finite number are
// skipped. The main window's load commands and the basic and merge model
// loader call this; the export is elsewhere.
#ifndef PAXLOM_WORK_STL_IMPORT_H
#define PAXLOM_WORK_STL_IMPORT_H

#include <cstdint>
#include <cstdio>

#include "work/work_grid.h"  // ScreenPoint

// Kind of a work file; 0, 2, 3 and 4 are what DetectStlKind gives. The
// readers take every kind but STL_KIND_TEXT as binary and swap bytes only
// for STL_KIND_BINARY_MOTOROLA.
enum STL_KIND : int32_t {
  STL_KIND_NONE = 0,  // not an STL file
  STL_KIND_DMF = 1,
  STL_KIND_TEXT = 2,
  STL_KIND_BINARY_INTEL = 3,
  STL_KIND_BINARY_MOTOROLA = 4,  // every 32-bit word byte-swapped
  STL_KIND_VRML = 5,
};

enum : int32_t {
  STL_HEADER_BYTES = 84,  // 80-byte header and the uint32 facet count
  STL_FACET_BYTES = 50,   // normal, three vertices (float32 each), uint16 attribute
  STL_LINE_CHARS = 255,
};

// One facet as read, before any tilt.
struct StlFacet {
  double normal[3];
  double vertex[3][3];  // A, B, C in file order
};

struct StlReader {
  FILE *file;
  int32_t kind;
  uint32_t facetsLeft;  // binary: whole records still to read
  int32_t vertexCount;  // text: vertices of the loop being read
  int32_t inFacet;      // text: a "facet", "outer" or "vertex" line not yet closed by "endloop"
  int32_t cutShort;     // text: the file ended inside a facet (a truncated file)
  StlFacet pending;     // text: the facet being read
  uint64_t bytesRead;   // for the progress display
  uint64_t fileBytes;
};

// Opens the file for reading as the kind (binary: past the header). 1, or
// 0 when it cannot be opened.
int OpenStlReader(StlReader *reader, int32_t kind, const char *path);
// The next facet with three finite vertices. 1, or 0 at the end of the data
// (the end of the file, of the whole records, or "endsolid"); a text file
// that ends inside a facet sets cutShort.
int ReadStlFacet(StlReader *reader, StlFacet *facet);
void CloseStlReader(StlReader *reader);

// STL_KIND_TEXT, STL_KIND_BINARY_INTEL, STL_KIND_BINARY_MOTOROLA, or
// STL_KIND_NONE for a file that is not STL, is empty or cannot be opened.
int32_t DetectStlKind(const char *path);

// The model box of the (tilted) vertices, then the automatic pitch, the
// current tool's grid values, the node counts, origin, base and top of a
// work grid over it. 1; 0 when the file holds no vertex or ends inside a
// facet; STL_GRID_TOO_WIDE when a side would have more than GRID_SIDE_MAX
// nodes, STL_GRID_TOO_LARGE when the grid more than DMF_MAX_CELLS, with the
// counts in refusedCounts when given. Nothing is changed unless 1.
enum { STL_GRID_TOO_WIDE = -2, STL_GRID_TOO_LARGE = -1 };
int ScanStlBounds(void *owner, int32_t kind, const char *path, int64_t refusedCounts[2] = nullptr);
// Every value of grid (the work grid's node counts) becomes startZ, then
// every facet raises the nodes below it to its plane. 1, or 0 when the file
// cannot be opened (grid filled with startZ), ends inside a facet or holds
// a vertex beyond the reach of a work's box (the scan refuses such a work).
int RasterizeStlToGrid(void *owner, int32_t kind, const char *path, float *grid, float startZ);
// Into the current heights from the base Z; the model is then modified and
// its bottom the base.
int CalculateWorkZ(void *owner, int32_t kind, const char *path);
// A basic model (from -100000, no data) or, in merge mode, a merge model
// (from the work's base Z).
int CalculateBasicOrMergeZ(void *owner, float *grid, int32_t kind, const char *path);

// [DMFdata] "STL FILTER": a node at the base between two neighbours raised
// above it takes their mean, first along X, then along Y.
void FilterStlSlits();

// [DMFdata] "STL CHECK": each facet as the closed outline A, B, C, A in
// view pixels, handed to the sink (the view draws it with the red pen).
typedef void (*StlOutlineSink)(const ScreenPoint outline[4], void *context);
void DrawStlWireframe(int32_t kind, const char *path, StlOutlineSink sink, void *context);

// Where a point lies against a triangle in XY.
enum TRIANGLE_HIT : int32_t {
  TRIANGLE_OUTSIDE = 0,
  TRIANGLE_NEAR_VERTEX = 1,  // within 0.01 of a vertex
  TRIANGLE_ON_EDGE = 2,
  TRIANGLE_INSIDE = 3,
};
int32_t TestPointInTriangle(const double triangle[3][3], const double point[2]);
// 1 when two vertices are equal in all three coordinates.
int IsDegenerateTriangleD(const double a[3], const double b[3], const double c[3]);
void SwapBytes32(uint32_t *words, int32_t count);
// The load tilt (gLoadTiltAxis, gLoadTiltSin, gLoadTiltCos): about the
// origin (normals) or about gLoadTiltCentre (points). X turns (y, z) into
// (c y - s z, s y + c z); Y turns (x, z) into (c x + s z, c z - s x); Z turns
// (x, y) into (c x - s y, s x + c y).
void RotatePointAboutAxis(double point[3]);
void RotatePointAboutCentre(double point[3]);

#endif
