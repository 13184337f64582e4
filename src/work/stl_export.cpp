// The STL and VRML writers of the work model; see stl_export.h. Every line
// and record goes through the save stream's retrying writers, so a full
// disk shows as a failed export and never as a short file in place of the
// old one.
#include "work/stl_export.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "app/command_line.h"  // gWorkOutputPath
#include "app/title_paths.h"   // GetFileNameOfPath
#include "defs/colors.h"
#include "defs/text_fields.h"  // WholeCharsLength
#include "port/port.h"
#include "work/dmf.h"  // WriteBytesRetrying
#include "work/geometry.h"
#include "work/stl_import.h"  // STL_KIND, SwapBytes32
#include "work/work_grid.h"

namespace {

const int kTitleBytes = 80;
const long kCountOffset = 80;

// One formatted line; 0 when it does not fit or its write failed.
int PutLine(FILE *file, const char *format, ...) {
  char line[256];  // three %f of the largest float take about 150
  va_list args;
  va_start(args, format);
  int length = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0 || length >= (int)sizeof line) return 0;
  return WriteBytesRetrying(line, length, file);
}

float Height(int32_t col, int32_t row) { return gHeights[(size_t)row * gGridCountX + col]; }

float NodeX(int32_t col) { return (float)(gWorkOriginX + col * gWorkPitch); }
float NodeY(int32_t row) { return (float)(gWorkOriginY + row * gWorkPitch); }

void SetNode(float *out, int32_t col, int32_t row) {
  out[0] = NodeX(col);
  out[1] = NodeY(row);
  out[2] = Height(col, row);
}

// A grid one node wide has no top quad but still its walls.
int HasWork() { return gHeights && gGridCountX >= 1 && gGridCountY >= 1 && gWorkState != WORK_STATE_EMPTY; }

// A rectangle of the top surface: columns j .. k and rows i .. e of nodes.
struct TopRect {
  int32_t j, i, k, e;
};

int RowEquals(int32_t row, int32_t from, int32_t to, float value) {
  for (int32_t col = from; col <= to; col++)
    if (Height(col, row) != value) return 0;
  return 1;
}

// Hands every rectangle of the merged top surface to emit, rows upward and
// columns left to right. 0 when the marks could not be had or emit failed.
template <class Emit>
int WalkTopSurface(Emit emit) {
  const int32_t nx = gGridCountX, ny = gGridCountY;
  std::unique_ptr<uint8_t[]> visited(new (std::nothrow) uint8_t[(size_t)nx * ny]());
  if (!visited) return 0;
  auto isVisited = [&](int32_t col, int32_t row) { return visited[(size_t)row * nx + col] != 0; };
  for (int32_t i = 0; i + 1 < ny; i++) {
    for (int32_t j = 0; j + 1 < nx; j++) {
      if (isVisited(j, i)) continue;
      float a = Height(j, i), b = Height(j + 1, i), c = Height(j, i + 1), d = Height(j + 1, i + 1);
      int32_t k = j + 1, e = i + 1;
      if (a == b && a == c && a == d) {
        while (k + 1 < nx && !isVisited(k, i) && Height(k + 1, i) == a && Height(k + 1, i + 1) == a) k++;
        while (e < ny - 1 && RowEquals(e + 1, j, k, a)) e++;
      } else if (a == b && c == d) {
        while (k + 1 < nx && !isVisited(k, i) && Height(k + 1, i) == a && Height(k + 1, i + 1) == c) k++;
      } else if (a == c && b == d) {
        while (e < ny - 1 && Height(j, e + 1) == a && Height(j + 1, e + 1) == b) e++;
      }
      for (int32_t row = i; row < e; row++) memset(&visited[(size_t)row * nx + j], 1, (size_t)(k - j));
      if (!emit(TopRect{j, i, k, e})) return 0;
    }
  }
  return 1;
}

// One side wall, walked from (col, row) by (stepCol, stepRow) over steps
// grid steps. Walking counter-clockwise seen from above puts the normals
// outside. A quad spans the nodes that keep the first one's height; where
// the next node differs at once, it spans that one step. Its ends are then
// nodes of the edge, so the wall meets the top surface without gaps.
int WriteStlWall(int32_t kind, FILE *file, uint32_t *facets, int32_t col, int32_t row, int32_t stepCol, int32_t stepRow,
                 int32_t steps) {
  const float base = (float)gWorkBaseZ;
  auto heightAt = [&](int32_t n) { return Height(col + n * stepCol, row + n * stepRow); };
  for (int32_t s = 0; s < steps;) {
    int32_t e = s;
    while (e < steps && heightAt(e + 1) == heightAt(s)) e++;
    if (e == s) e = s + 1;
    float quad[12];
    SetNode(quad, col + s * stepCol, row + s * stepRow);
    SetNode(quad + 6, col + e * stepCol, row + e * stepRow);
    for (int v = 0; v < 2; v++) quad[3 + v] = quad[v], quad[9 + v] = quad[6 + v];
    quad[5] = quad[11] = base;
    if (!WriteStlQuad(kind, file, quad, facets)) return 0;
    s = e;
  }
  return 1;
}

int WriteStlSolid(int32_t kind, FILE *file, uint32_t *facets) {
  const int32_t nx = gGridCountX, ny = gGridCountY;
  int ok = WalkTopSurface([&](const TopRect &r) -> int {
    float quad[12];
    SetNode(quad, r.j, r.i);
    SetNode(quad + 3, r.k, r.i);
    SetNode(quad + 6, r.j, r.e);
    SetNode(quad + 9, r.k, r.e);
    return WriteStlQuad(kind, file, quad, facets);
  });
  ok = ok && WriteStlWall(kind, file, facets, 0, 0, 1, 0, nx - 1) &&
       WriteStlWall(kind, file, facets, nx - 1, 0, 0, 1, ny - 1) &&
       WriteStlWall(kind, file, facets, nx - 1, ny - 1, -1, 0, nx - 1) &&
       WriteStlWall(kind, file, facets, 0, ny - 1, 0, -1, ny - 1);
  if (!ok) return 0;
  const float x0 = NodeX(0), y0 = NodeY(0), x1 = NodeX(nx - 1), y1 = NodeY(ny - 1), base = (float)gWorkBaseZ;
  const float bottom[12] = {x0, y0, base, x0, y1, base, x1, y0, base, x1, y1, base};
  return WriteStlQuad(kind, file, bottom, facets);
}

// The 80-byte header: the file's name padded with blanks, no terminator.
int WriteStlHeader(FILE *file) {
  char title[260];
  GetFileNameOfPath(gWorkOutputPath, 1, title, sizeof title);
  char header[kTitleBytes + 4];
  memset(header, ' ', kTitleBytes);
  // Never half of a double-byte character at the cut.
  memcpy(header, title, WholeCharsLength(title, strlen(title), kTitleBytes));
  memset(header + kTitleBytes, 0, 4);  // the facet count, set at the end
  return WriteBytesRetrying(header, (int32_t)sizeof header, file);
}

int PatchFacetCount(int32_t kind, FILE *file, uint32_t facets) {
  if (kind == STL_KIND_BINARY_MOTOROLA) SwapBytes32(&facets, 1);
  unsigned char bytes[4];
  memcpy(bytes, &facets, 4);
  return fseek(file, kCountOffset, SEEK_SET) == 0 && WriteBytesRetrying(bytes, 4, file);
}

int WriteStl(int32_t kind, FILE *file) {
  uint32_t facets = 0;
  if (kind == STL_KIND_TEXT)
    return PutLine(file, "solid\n") && WriteStlSolid(kind, file, &facets) && PutLine(file, "endsolid\n");
  return WriteStlHeader(file) && WriteStlSolid(kind, file, &facets) && PatchFacetCount(kind, file, facets);
}

// The VRML header up to and with the material of the work colour.
int WriteVrmlAppearance(FILE *file) {
  uint32_t colour = gPenColors[0];
  return PutLine(file, "#VRML V2.0 utf8\n") && PutLine(file, "Shape {\n") &&
         PutLine(file, " appearance Appearance {\n") && PutLine(file, "  material Material {\n") &&
         PutLine(file, "   diffuseColor %f %f %f\n", (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                 ((colour >> 16) & 0xFF) / 255.0) &&
         PutLine(file, "  }\n") && PutLine(file, " }\n");
}

int32_t NodeIndex(int32_t col, int32_t row) { return (int32_t)((int64_t)row * gGridCountX + col); }

// The edge nodes of one wall as a polygon that closes through two base
// corners.
int WriteVrmlWall(FILE *file, int32_t col, int32_t row, int32_t stepCol, int32_t stepRow, int32_t steps,
                  int32_t corner1, int32_t corner2) {
  for (int32_t n = 0; n <= steps; n++)
    if (!PutLine(file, "%d,\n", NodeIndex(col + n * stepCol, row + n * stepRow))) return 0;
  return PutLine(file, "%d %d -1,\n", corner1, corner2);
}

int WriteVrmlMesh(int32_t, FILE *file) {
  const int32_t nx = gGridCountX, ny = gGridCountY, cells = gGridCellCount;
  // The walls follow the edge's heights and are concave where it dips;
  // without the field a viewer takes every face for convex.
  if (!WriteVrmlAppearance(file) || !PutLine(file, "  geometry IndexedFaceSet {\n") ||
      !PutLine(file, "    convex FALSE\n") || !PutLine(file, "    coord Coordinate {\n") ||
      !PutLine(file, "      point [\n"))
    return 0;
  for (int32_t row = 0; row < ny; row++)
    for (int32_t col = 0; col < nx; col++)
      if (!PutLine(file, "        %f %f %f,\n", NodeX(col), NodeY(row), Height(col, row))) return 0;
  const float x0 = NodeX(0), y0 = NodeY(0), x1 = NodeX(nx - 1), y1 = NodeY(ny - 1), base = (float)gWorkBaseZ;
  if (!PutLine(file, "        %f %f %f,\n", x0, y0, base) || !PutLine(file, "        %f %f %f,\n", x1, y0, base) ||
      !PutLine(file, "        %f %f %f,\n", x0, y1, base) || !PutLine(file, "        %f %f %f\n", x1, y1, base) ||
      !PutLine(file, "      ]\n") || !PutLine(file, "    }\n") || !PutLine(file, "    coordIndex [\n"))
    return 0;
  int ok = WalkTopSurface([&](const TopRect &r) -> int {
    int32_t p00 = NodeIndex(r.j, r.i), p10 = NodeIndex(r.k, r.i), p01 = NodeIndex(r.j, r.e), p11 = NodeIndex(r.k, r.e);
    float h00 = gHeights[p00], h10 = gHeights[p10], h01 = gHeights[p01], h11 = gHeights[p11];
    int alongX = h00 == h10 && h01 == h11, alongY = h00 == h01 && h10 == h11;
    if (!alongX && !alongY)
      return PutLine(file, "  %d %d %d -1,\n", p00, p10, p01) && PutLine(file, "  %d %d %d -1,\n", p11, p01, p10);
    return PutLine(file, "  %d %d %d %d -1,\n", p00, p10, p11, p01);
  });
  return ok && WriteVrmlWall(file, nx - 1, 0, -1, 0, nx - 1, cells, cells + 1) &&
         WriteVrmlWall(file, nx - 1, ny - 1, 0, -1, ny - 1, cells + 1, cells + 3) &&
         WriteVrmlWall(file, 0, ny - 1, 1, 0, nx - 1, cells + 3, cells + 2) &&
         WriteVrmlWall(file, 0, 0, 0, 1, ny - 1, cells + 2, cells) &&
         PutLine(file, "%d %d %d %d -1\n", cells, cells + 2, cells + 3, cells + 1) && PutLine(file, "    ]\n") &&
         PutLine(file, "  }\n") && PutLine(file, "}\n");
}

int WriteElevationGrid(int32_t, FILE *file) {
  const int32_t nx = gGridCountX, ny = gGridCountY;
  if (!WriteVrmlAppearance(file) || !PutLine(file, " geometry ElevationGrid {\n") ||
      !PutLine(file, "  xDimension %d\n  zDimension %d\n", nx, ny) ||
      !PutLine(file, "  xSpacing %f\n  zSpacing %f\n", (float)gWorkPitch, (float)gWorkPitch) ||
      !PutLine(file, "  height[\n"))
    return 0;
  for (int32_t row = ny - 1; row >= 0; row--)
    for (int32_t col = 0; col < nx; col++)
      if (!PutLine(file, row == 0 && col == nx - 1 ? "  %f\n" : "  %f,\n", Height(col, row))) return 0;
  return PutLine(file, "  ]\n") && PutLine(file, " }\n") && PutLine(file, "}\n");
}

// Opens the save stream of the output, runs the writer and puts the file in
// place, or drops it and keeps the old one.
int WriteOutput(const char *mode, int (*write)(int32_t, FILE *), int32_t kind) {
  if (!HasWork()) return 0;
  FILE *file = OpenSaveStream(gWorkOutputPath, mode);
  if (!file) return 0;
  if (!write(kind, file)) {
    DiscardSaveStream(file);
    return 0;
  }
  return CloseSaveStream(file);
}

}  // namespace

int WriteStlQuad(int32_t kind, FILE *file, const float vertices[12], uint32_t *facets) {
  static const int kFacets[2][3] = {{0, 1, 2}, {3, 2, 1}};
  for (const auto &facet : kFacets) {
    const float *v[3] = {vertices + 3 * facet[0], vertices + 3 * facet[1], vertices + 3 * facet[2]};
    double u[3], w[3], n[3];
    for (int c = 0; c < 3; c++) u[c] = (double)v[1][c] - v[0][c], w[c] = (double)v[2][c] - v[0][c];
    CrossVec3(u, w, n);
    double length = LengthVec3(n);
    if (!(length > 0.0)) continue;
    // + 0.0f: a zero component is written as 0, never as -0.
    float normal[3] = {(float)(n[0] / length) + 0.0f, (float)(n[1] / length) + 0.0f, (float)(n[2] / length) + 0.0f};
    if (kind == STL_KIND_TEXT) {
      int ok = PutLine(file, "  facet normal %f %f %f\n", normal[0], normal[1], normal[2]) &&
               PutLine(file, "    outer loop\n");
      for (int k = 0; ok && k < 3; k++) ok = PutLine(file, "      vertex %f %f %f\n", v[k][0], v[k][1], v[k][2]);
      if (!ok || !PutLine(file, "    endloop\n") || !PutLine(file, "  endfacet\n")) return 0;
    } else {
      uint32_t words[12];
      memcpy(words, normal, 12);
      for (int k = 0; k < 3; k++) memcpy(words + 3 + 3 * k, v[k], 12);
      if (kind == STL_KIND_BINARY_MOTOROLA) SwapBytes32(words, 12);
      unsigned char record[STL_FACET_BYTES] = {};
      memcpy(record, words, sizeof words);  // the attribute word stays 0
      if (!WriteBytesRetrying(record, STL_FACET_BYTES, file)) return 0;
    }
    (*facets)++;
  }
  return 1;
}

int ExportWorkMesh(int32_t kind) {
  if (kind == STL_KIND_VRML) return WriteOutput("w", WriteVrmlMesh, kind);
  return WriteOutput(kind == STL_KIND_TEXT ? "w" : "wb", WriteStl, kind);
}

int ExportElevationGrid() { return WriteOutput("w", WriteElevationGrid, 0); }
