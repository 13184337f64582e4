// STL and VRML export: the facets of small grids worked out by hand in each
// STL form, the merged top surface and the wall polygons of VRML, the
// ElevationGrid, a solid read back through the STL import, a failed write
// that keeps the old file, and a grid of a quarter of a million facets.
#include "work/stl_export.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "defs/colors.h"
#include "dmf_test_support.h"
#include "work/stl_import.h"

namespace {

struct Tri {
  double n[3];
  float v[3][3];
};

class StlExport : public DmfTest {
 protected:
  void SetUp() override {
    DmfTest::SetUp();
    savedColour_ = gPenColors[0];
    gPenColors[0] = 0x00FF8000;  // red 0, green 128, blue 255
    gWorkOutputPath[0] = 0;
  }
  void TearDown() override {
    gPenColors[0] = savedColour_;
    gWorkOutputPath[0] = 0;
    DmfTest::TearDown();
  }
  // The output path for the next export.
  std::string Output(const std::string &name) {
    std::string path = Path(name);
    EXPECT_LT(path.size(), sizeof gWorkOutputPath);
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", path.c_str());
    return path;
  }
  // nx x ny nodes at the pitch from the origin, heights row by row.
  void MakeGrid(int nx, int ny, double pitch, double ox, double oy, double base, const std::vector<float> &heights) {
    gWorkOriginX = ox;
    gWorkOriginY = oy;
    gWorkBaseZ = gWorkBottomZ = base;
    ASSERT_EQ(BuildGrid(nx, ny, pitch), 1);
    ASSERT_EQ(heights.size(), (size_t)nx * ny);
    memcpy(gHeights, heights.data(), heights.size() * sizeof(float));
    gWorkState = WORK_STATE_MODIFIED;
  }
  uint32_t savedColour_;
};

// A text file as lines end in this build's text mode.
std::string ReadText(const std::string &path) { return ReadWholeFile(path, "r"); }

// The text form the facets must take.
std::string TextOf(const std::vector<Tri> &facets) {
  std::string s = "solid\n";
  char line[200];
  for (const Tri &t : facets) {
    snprintf(line, sizeof line, "  facet normal %f %f %f\n    outer loop\n", (float)t.n[0], (float)t.n[1],
             (float)t.n[2]);
    s += line;
    for (const auto &v : t.v) {
      snprintf(line, sizeof line, "      vertex %f %f %f\n", v[0], v[1], v[2]);
      s += line;
    }
    s += "    endloop\n  endfacet\n";
  }
  return s + "endsolid\n";
}

uint32_t Word(const std::string &bytes, size_t at, bool swapped) {
  uint32_t w = ValueAt<uint32_t>(bytes, at);
  if (swapped) w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
  return w;
}

float FloatAt(const std::string &bytes, size_t at, bool swapped) {
  uint32_t w = Word(bytes, at, swapped);
  float f;
  memcpy(&f, &w, 4);
  return f;
}

// The records of a binary file as facets (normal and vertices as stored);
// the attribute words must be 0.
std::vector<Tri> FacetsOf(const std::string &bytes, bool swapped) {
  std::vector<Tri> out;
  for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    Tri t;
    for (int k = 0; k < 3; k++) t.n[k] = FloatAt(bytes, at + 4 * k, swapped);
    for (int v = 0; v < 3; v++)
      for (int k = 0; k < 3; k++) t.v[v][k] = FloatAt(bytes, at + 12 + 12 * v + 4 * k, swapped);
    EXPECT_EQ(ValueAt<uint16_t>(bytes, at + 48), 0u);
    out.push_back(t);
  }
  return out;
}

void ExpectSameFacets(const std::vector<Tri> &got, const std::vector<Tri> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++)
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(got[i].n[k], (float)want[i].n[k]) << "facet " << i << " normal " << k;
      for (int v = 0; v < 3; v++) EXPECT_EQ(got[i].v[v][k], want[i].v[v][k]) << "facet " << i << " vertex " << v;
    }
}

// The 2 x 2 block from (10, 20) at pitch 2, top 5, base 1: one rectangle
// per face, each as two facets.
const std::vector<Tri> kBlockFacets = {
    {{0, 0, 1}, {{10, 20, 5}, {12, 20, 5}, {10, 22, 5}}},   // top
    {{0, 0, 1}, {{12, 22, 5}, {10, 22, 5}, {12, 20, 5}}},
    {{0, -1, 0}, {{10, 20, 5}, {10, 20, 1}, {12, 20, 5}}},  // front, row 0
    {{0, -1, 0}, {{12, 20, 1}, {12, 20, 5}, {10, 20, 1}}},
    {{1, 0, 0}, {{12, 20, 5}, {12, 20, 1}, {12, 22, 5}}},   // right
    {{1, 0, 0}, {{12, 22, 1}, {12, 22, 5}, {12, 20, 1}}},
    {{0, 1, 0}, {{12, 22, 5}, {12, 22, 1}, {10, 22, 5}}},   // back
    {{0, 1, 0}, {{10, 22, 1}, {10, 22, 5}, {12, 22, 1}}},
    {{-1, 0, 0}, {{10, 22, 5}, {10, 22, 1}, {10, 20, 5}}},  // left
    {{-1, 0, 0}, {{10, 20, 1}, {10, 20, 5}, {10, 22, 1}}},
    {{0, 0, -1}, {{10, 20, 1}, {10, 22, 1}, {12, 20, 1}}},  // bottom
    {{0, 0, -1}, {{12, 22, 1}, {12, 20, 1}, {10, 22, 1}}},
};

TEST_F(StlExport, PlainBlockIsTwelveFacetsInEveryStlForm) {
  gWorkOriginX = 10;
  gWorkOriginY = 20;
  ASSERT_EQ(MakeBlock(2, 2, 2.0, 5.0, 1.0), 1);

  std::string text = Output("block.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_TEXT), 1);
  EXPECT_EQ(ReadText(text), TextOf(kBlockFacets));

  std::string title = "block.stl" + std::string(71, ' ');
  struct Case {
    int32_t kind;
    bool swapped;
  } cases[] = {{STL_KIND_BINARY_INTEL, false}, {STL_KIND_BINARY_MOTOROLA, true}, {STL_KIND_DMF, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(ExportWorkMesh(c.kind), 1);
    std::string bytes = ReadWholeFile(text);
    ASSERT_EQ(bytes.size(), 84u + 12 * 50);
    EXPECT_EQ(bytes.substr(0, 80), title);
    EXPECT_EQ(Word(bytes, 80, c.swapped), 12u);
    ExpectSameFacets(FacetsOf(bytes, c.swapped), kBlockFacets);
  }
  // The title is the name alone, cut at 80 bytes.
  std::string longName(90, 'n');
  std::string path = Output(longName + ".stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  EXPECT_EQ(ReadWholeFile(path).substr(0, 80), std::string(80, 'n'));
  // A double-byte character that does not fit whole is left out: 79 bytes
  // and "表" (0x95 0x5C) give the 79 bytes and a blank.
  path = Output(std::string(79, 'n') + "\x95\x5C.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  EXPECT_EQ(ReadWholeFile(path).substr(0, 80), std::string(79, 'n') + " ");
}

// 3 x 2 nodes at pitch 1, base 0:  row 1: 4 4 5
//                                  row 0: 4 4 6
// The left quad is flat; the right one is neither flat nor ruled.
const std::vector<float> kBent = {4, 4, 6, 4, 4, 5};

TEST_F(StlExport, BentGridFacetsAndNormals) {
  MakeGrid(3, 2, 1.0, 0, 0, 0, kBent);
  const double r5 = 1 / std::sqrt(5.0), r3 = 1 / std::sqrt(3.0);
  const std::vector<Tri> want = {
      {{0, 0, 1}, {{0, 0, 4}, {1, 0, 4}, {0, 1, 4}}},
      {{0, 0, 1}, {{1, 1, 4}, {0, 1, 4}, {1, 0, 4}}},
      // (1, 0, 2) x (0, 1, 0) and (-1, 0, -1) x (0, -1, 1)
      {{-2 * r5, 0, r5}, {{1, 0, 4}, {2, 0, 6}, {1, 1, 4}}},
      {{-r3, r3, r3}, {{2, 1, 5}, {1, 1, 4}, {2, 0, 6}}},
      // Front: the flat run 4 4, then the step up to 6.
      {{0, -1, 0}, {{0, 0, 4}, {0, 0, 0}, {1, 0, 4}}},
      {{0, -1, 0}, {{1, 0, 0}, {1, 0, 4}, {0, 0, 0}}},
      {{0, -1, 0}, {{1, 0, 4}, {1, 0, 0}, {2, 0, 6}}},
      {{0, -1, 0}, {{2, 0, 0}, {2, 0, 6}, {1, 0, 0}}},
      // Right: 6 to 5.
      {{1, 0, 0}, {{2, 0, 6}, {2, 0, 0}, {2, 1, 5}}},
      {{1, 0, 0}, {{2, 1, 0}, {2, 1, 5}, {2, 0, 0}}},
      // Back, walked from the right: 5 down to 4, then the run 4 4.
      {{0, 1, 0}, {{2, 1, 5}, {2, 1, 0}, {1, 1, 4}}},
      {{0, 1, 0}, {{1, 1, 0}, {1, 1, 4}, {2, 1, 0}}},
      {{0, 1, 0}, {{1, 1, 4}, {1, 1, 0}, {0, 1, 4}}},
      {{0, 1, 0}, {{0, 1, 0}, {0, 1, 4}, {1, 1, 0}}},
      {{-1, 0, 0}, {{0, 1, 4}, {0, 1, 0}, {0, 0, 4}}},
      {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 4}, {0, 1, 0}}},
      {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {2, 0, 0}}},
      {{0, 0, -1}, {{2, 1, 0}, {2, 0, 0}, {0, 1, 0}}},
  };
  std::string path = Output("bent.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_TEXT), 1);
  EXPECT_EQ(ReadText(path), TextOf(want));
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  std::vector<Tri> got = FacetsOf(ReadWholeFile(path), false);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++)
    for (int k = 0; k < 3; k++) EXPECT_NEAR(got[i].n[k], want[i].n[k], 1e-6) << i;
}

// The VRML header of both forms with the work colour of the tests.
const std::string kAppearance =
    "#VRML V2.0 utf8\n"
    "Shape {\n"
    " appearance Appearance {\n"
    "  material Material {\n"
    "   diffuseColor 0.000000 0.501961 1.000000\n"
    "  }\n"
    " }\n";

// The walls follow the edge's heights and are concave where it dips (the
// front wall 2, 1, 0, 6, 7 turns both ways); a viewer takes faces for convex
// unless told, and would fill them across the dips.
TEST_F(StlExport, BentGridAsVrmlFaces) {
  MakeGrid(3, 2, 1.0, 0, 0, 0, kBent);
  std::string path = Output("bent.wrl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_VRML), 1);
  EXPECT_EQ(ReadText(path),
            kAppearance +
            "  geometry IndexedFaceSet {\n"
            "    convex FALSE\n"
            "    coord Coordinate {\n"
            "      point [\n"
            "        0.000000 0.000000 4.000000,\n"
            "        1.000000 0.000000 4.000000,\n"
            "        2.000000 0.000000 6.000000,\n"
            "        0.000000 1.000000 4.000000,\n"
            "        1.000000 1.000000 4.000000,\n"
            "        2.000000 1.000000 5.000000,\n"
            "        0.000000 0.000000 0.000000,\n"
            "        2.000000 0.000000 0.000000,\n"
            "        0.000000 1.000000 0.000000,\n"
            "        2.000000 1.000000 0.000000\n"
            "      ]\n"
            "    }\n"
            "    coordIndex [\n"
            "  0 1 4 3 -1,\n"
            "  1 2 4 -1,\n"
            "  5 4 2 -1,\n"
            "2,\n1,\n0,\n6 7 -1,\n"
            "5,\n2,\n7 9 -1,\n"
            "3,\n4,\n5,\n9 8 -1,\n"
            "0,\n3,\n8 6 -1,\n"
            "6 8 9 7 -1\n"
            "    ]\n"
            "  }\n"
            "}\n");
}

// The top faces of the VRML form: the lines of coordIndex that begin with
// two blanks.
std::vector<std::string> TopFaces(const std::string &text) {
  std::vector<std::string> faces;
  size_t at = text.find("coordIndex [\n");
  while (at != std::string::npos) {
    size_t end = text.find('\n', at + 1);
    if (end == std::string::npos) break;
    std::string line = text.substr(at + 1, end - at - 1);
    if (line.compare(0, 2, "  ") == 0 && line.find("-1") != std::string::npos) faces.push_back(line.substr(2));
    at = end;
  }
  return faces;
}

TEST_F(StlExport, TopSurfaceMergesFlatAndRuledRuns) {
  struct Case {
    const char *name;
    int nx, ny;
    std::vector<float> heights;
    std::vector<std::string> faces;
  } cases[] = {
      // Rising along Y only: one rectangle per row strip, the flat top
      // strip too; each one quad.
      {"ramp along Y", 3, 4, {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3}, {"0 2 5 3 -1,", "3 5 8 6 -1,", "6 8 11 9 -1,"}},
      // Rising along X: one rectangle per column strip, grown over all rows.
      {"ramp along X", 4, 3, {1, 2, 4, 4, 1, 2, 4, 4, 1, 2, 4, 4}, {"0 1 9 8 -1,", "1 2 10 9 -1,", "2 3 11 10 -1,"}},
      // A raised corner: the flat rows merge, the bent quad is two
      // triangles.
      {"raised corner", 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1}, {"0 2 5 3 -1,", "3 4 7 6 -1,", "4 5 7 -1,", "8 7 5 -1,"}},
      // The flat run of row 1 stops where the flat rectangle grown up from
      // row 0 took the nodes.
      {"flat run stops at a taken node", 4, 3, {9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {"0 1 5 4 -1,", "1 2 5 -1,", "6 5 2 -1,", "2 3 11 10 -1,", "4 6 10 8 -1,"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MakeGrid(c.nx, c.ny, 1.0, 0, 0, -1, c.heights);
    std::string path = Output("t.wrl");
    ASSERT_EQ(ExportWorkMesh(STL_KIND_VRML), 1);
    EXPECT_EQ(TopFaces(ReadText(path)), c.faces);
  }
}

// Volume and the sum of the area vectors of a binary STL: a closed solid
// has the latter 0.
void MeasureSolid(const std::vector<Tri> &facets, double *volume, double area[3]) {
  *volume = 0;
  area[0] = area[1] = area[2] = 0;
  for (const Tri &t : facets) {
    double a[3], b[3], c[3], u[3], w[3];
    for (int k = 0; k < 3; k++) a[k] = t.v[0][k], b[k] = t.v[1][k], c[k] = t.v[2][k];
    for (int k = 0; k < 3; k++) u[k] = b[k] - a[k], w[k] = c[k] - a[k];
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    for (int k = 0; k < 3; k++) area[k] += n[k] / 2;
    *volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) +
                a[2] * (b[0] * c[1] - b[1] * c[0])) /
               6;
  }
}

// 4 x 3 nodes at pitch 1, base 2: columns 0 and 1 at 10, 2 and 3 at 6.
const std::vector<float> kStep = {10, 10, 6, 6, 10, 10, 6, 6, 10, 10, 6, 6};

TEST_F(StlExport, StepIsAClosedSolidThatReadsBack) {
  MakeGrid(4, 3, 1.0, 5, 7, 2, kStep);
  std::string path = Output("step.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  std::string bytes = ReadWholeFile(path);
  // Top: the high flat, the slope, the low flat. Front and back: the same
  // three runs. Left and right: one run each. The bottom.
  ASSERT_EQ(ValueAt<uint32_t>(bytes, 80), 24u);
  EXPECT_EQ(bytes.size(), 84u + 24 * 50);
  double volume, area[3];
  MeasureSolid(FacetsOf(bytes, false), &volume, area);
  // Section over X: 8, then 8 down to 4, then 4 above the base; 2 deep.
  EXPECT_NEAR(volume, (8 + 6 + 4) * 2.0, 1e-3);
  for (double a : area) EXPECT_NEAR(a, 0, 1e-9);

  // Read back into a grid of its own: the same nodes.
  ResetDmfTestState();
  ASSERT_EQ(DetectStlKind(path.c_str()), STL_KIND_BINARY_INTEL);
  ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_BINARY_INTEL, path.c_str()), 1);
  ASSERT_EQ(gGridCountX, 4);
  ASSERT_EQ(gGridCountY, 3);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 5.0);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 7.0);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, 2.0);
  ASSERT_EQ(AllocateWorkGridLayers(1), 1);
  gGridAllocated = 1;
  ASSERT_EQ(CalculateWorkZ(nullptr, STL_KIND_BINARY_INTEL, path.c_str()), 1);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(gHeights[i], kStep[i], 1e-4) << i;
}

TEST_F(StlExport, MixedGridIsClosedInEveryFormAndReadsBack) {
  // Runs of equal heights, steps, a pit below nothing merged, a node at the
  // base on the edge.
  const std::vector<float> heights = {3, 3, 3, 5, 5, 1, 0,  //
                                      3, 3, 3, 5, 5, 2, 2,  //
                                      3, 1, 3, 4, 5, 3, 4,  //
                                      3, 3, 3, 4, 4, 4, 4,  //
                                      6, 6, 3, 3, 3, 3, 3};
  for (int32_t kind : {STL_KIND_TEXT, STL_KIND_BINARY_INTEL, STL_KIND_BINARY_MOTOROLA}) {
    SCOPED_TRACE(kind);
    ResetDmfTestState();
    MakeGrid(7, 5, 0.5, -1, 2, 0, heights);
    std::string path = Output("m.stl");
    ASSERT_EQ(ExportWorkMesh(kind), 1);
    ASSERT_EQ(DetectStlKind(path.c_str()), kind);
    if (kind != STL_KIND_TEXT) {
      double volume, area[3];
      MeasureSolid(FacetsOf(ReadWholeFile(path), kind == STL_KIND_BINARY_MOTOROLA), &volume, area);
      for (double a : area) EXPECT_NEAR(a, 0, 1e-9);
    }
    ResetDmfTestState();
    gWorkPitchSetting = 0.5;
    ASSERT_EQ(ScanStlBounds(nullptr, kind, path.c_str()), 1);
    ASSERT_EQ(gGridCountX, 7);
    ASSERT_EQ(gGridCountY, 5);
    ASSERT_EQ(AllocateWorkGridLayers(1), 1);
    gGridAllocated = 1;
    ASSERT_EQ(CalculateWorkZ(nullptr, kind, path.c_str()), 1);
    for (size_t i = 0; i < heights.size(); i++) EXPECT_NEAR(gHeights[i], heights[i], 1e-4) << i;
  }
}

TEST_F(StlExport, ElevationGridListsTheLastRowFirst) {
  MakeGrid(3, 2, 0.5, 10, 10, 0, {1, 2, 3.25f, 4, 5, 6.5f});
  std::string path = Output("e.wrl");
  ASSERT_EQ(ExportElevationGrid(), 1);
  EXPECT_EQ(ReadText(path),
            kAppearance +
            " geometry ElevationGrid {\n"
            "  xDimension 3\n"
            "  zDimension 2\n"
            "  xSpacing 0.500000\n"
            "  zSpacing 0.500000\n"
            "  height[\n"
            "  4.000000,\n"
            "  5.000000,\n"
            "  6.500000,\n"
            "  1.000000,\n"
            "  2.000000,\n"
            "  3.250000\n"
            "  ]\n"
            " }\n"
            "}\n");
}

// Every write of an export, and the final replace, failing in turn: until
// the export succeeds the old file stays byte for byte and no temporary is
// left; a write that stores only part of its data is taken up again.
TEST_F(StlExport, AFailedExportKeepsTheOldFile) {
  MakeGrid(3, 2, 1.0, 0, 0, 0, kBent);
  struct Case {
    const char *name;
    int (*run)();
  } cases[] = {
      {"text", [] { return ExportWorkMesh(STL_KIND_TEXT); }},
      {"binary", [] { return ExportWorkMesh(STL_KIND_BINARY_INTEL); }},
      {"motorola", [] { return ExportWorkMesh(STL_KIND_BINARY_MOTOROLA); }},
      {"vrml", [] { return ExportWorkMesh(STL_KIND_VRML); }},
      {"elevation grid", [] { return ExportElevationGrid(); }},
  };
  const std::string old = "the old file";
  for (const Case &c : cases) {
    std::string path = Output("w.out");
    RemoveFile(path.c_str());
    ASSERT_EQ(c.run(), 1) << c.name;
    const std::string fresh = ReadWholeFile(path);
    // A full disk from operation `at` on: every export fails until `at`
    // lies past its last write and the replace.
    int operations = 0;
    for (;; operations++) {
      SCOPED_TRACE(testing::Message() << c.name << ", disk full from operation " << operations);
      ASSERT_TRUE(WriteWholeFile(path, old));
      SetWriteFault(operations, 1);
      int result = c.run();
      SetWriteFault(-1, 0);
      EXPECT_EQ(ReadWholeFile(path), result ? fresh : old);
      EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"w.out"});
      if (result == 1) break;
      EXPECT_EQ(result, 0);
      ASSERT_LT(operations, 10000);
    }
    // One short write anywhere: taken up again; only a failed replace (the
    // last operation) costs the export.
    for (int at = 0; at < operations; at++) {
      SCOPED_TRACE(testing::Message() << c.name << ", short write at operation " << at);
      ASSERT_TRUE(WriteWholeFile(path, old));
      SetWriteFault(at, 0);
      int result = c.run();
      SetWriteFault(-1, 0);
      EXPECT_EQ(result, at == operations - 1 ? 0 : 1);
      EXPECT_EQ(ReadWholeFile(path), result ? fresh : old);
      EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"w.out"});
    }
    ASSERT_TRUE(WriteWholeFile(path, old));
    SetOpenStreamFault(0, 0);
    EXPECT_EQ(c.run(), 0) << c.name;
    EXPECT_EQ(ReadWholeFile(path), old);
  }
  // Into a folder that is not there, or with no work: nothing.
  Output("no folder\\w.stl");
  EXPECT_EQ(ExportWorkMesh(STL_KIND_TEXT), 0);
  ResetDmfTestState();
  std::string path = Output("none.stl");
  EXPECT_EQ(ExportWorkMesh(STL_KIND_TEXT), 0);
  EXPECT_EQ(ExportElevationGrid(), 0);
  EXPECT_FALSE(FileExists(path.c_str()));
}

// A DMF may hold a grid one node wide: it has no top quad and no bottom,
// only the two walls along its line, back to back.
TEST_F(StlExport, OneNodeWideGridIsItsTwoWalls) {
  MakeGrid(1, 3, 1.0, 10, 20, 0, {1, 2, 3});
  const std::vector<Tri> walls = {
      {{1, 0, 0}, {{10, 20, 1}, {10, 20, 0}, {10, 21, 2}}},  // right, from row 0
      {{1, 0, 0}, {{10, 21, 0}, {10, 21, 2}, {10, 20, 0}}},
      {{1, 0, 0}, {{10, 21, 2}, {10, 21, 0}, {10, 22, 3}}},
      {{1, 0, 0}, {{10, 22, 0}, {10, 22, 3}, {10, 21, 0}}},
      {{-1, 0, 0}, {{10, 22, 3}, {10, 22, 0}, {10, 21, 2}}},  // left, from the last row
      {{-1, 0, 0}, {{10, 21, 0}, {10, 21, 2}, {10, 22, 0}}},
      {{-1, 0, 0}, {{10, 21, 2}, {10, 21, 0}, {10, 20, 1}}},
      {{-1, 0, 0}, {{10, 20, 0}, {10, 20, 1}, {10, 21, 0}}},
  };
  std::string path = Output("line.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_TEXT), 1);
  EXPECT_EQ(ReadText(path), TextOf(walls));
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  std::string bytes = ReadWholeFile(path);
  EXPECT_EQ(Word(bytes, 80, false), 8u);
  ExpectSameFacets(FacetsOf(bytes, false), walls);
  ASSERT_EQ(ExportElevationGrid(), 1);
  EXPECT_NE(ReadText(path).find("  xDimension 1\n  zDimension 3\n"), std::string::npos);
  ASSERT_EQ(ExportWorkMesh(STL_KIND_VRML), 1);
  // A single node: nothing but the frame of the solid.
  MakeGrid(1, 1, 1.0, 10, 20, 0, {1});
  ASSERT_EQ(ExportWorkMesh(STL_KIND_TEXT), 1);
  EXPECT_EQ(ReadText(path), "solid\nendsolid\n");
}

TEST_F(StlExport, LargeGridCountsEveryFacet) {
  // Heights rising with both column and row: nothing merges and every edge
  // step is a wall quad of its own.
  const int nx = 400, ny = 300;
  std::vector<float> heights((size_t)nx * ny);
  for (int row = 0; row < ny; row++)
    for (int col = 0; col < nx; col++) heights[(size_t)row * nx + col] = 1.0f + col * 0.25f + row * 0.5f;
  MakeGrid(nx, ny, 0.5, 0, 0, 0, heights);
  std::string path = Output("large.stl");
  ASSERT_EQ(ExportWorkMesh(STL_KIND_BINARY_INTEL), 1);
  const uint32_t facets = 2 * (nx - 1) * (ny - 1) + 2 * 2 * (nx - 1) + 2 * 2 * (ny - 1) + 2;
  uint64_t size = 0;
  ASSERT_EQ(GetFileSize64(path.c_str(), &size), 1);
  EXPECT_EQ(size, 84 + 50 * (uint64_t)facets);
  FILE *f = OpenStream(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[84];
  ASSERT_EQ(fread(head, 1, 84, f), 84u);
  fclose(f);
  uint32_t count;
  memcpy(&count, head + 80, 4);
  EXPECT_EQ(count, facets);
}

}  // namespace
