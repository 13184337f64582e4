// STL import: telling the kinds apart, the bounding box and grid of a solid,
// the rasterisation (top envelope, shared edges, slivers, tilt), the slit
// filter, the start values of basic and merge models, the progress by bytes
// and files that end early or claim more facets than they hold.
#include "work/stl_import.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dmf_test_support.h"
#include "defs/define_settings.h"
#include "stl_test_support.h"
#include "work/model_load.h"
#include "work/work_shell.h"

namespace {

class StlImport : public DmfTest {
 protected:
  void SetUp() override {
    DmfTest::SetUp();
    ResetModelLoadState();
    gProgressBar = 0;
    gWorkShellHooks = WorkShellHooks{};
  }
  void TearDown() override {
    gWorkShellHooks = WorkShellHooks{};
    ResetModelLoadState();
    DmfTest::TearDown();
  }
  std::string Write(const std::string &name, const std::string &bytes) {
    EXPECT_TRUE(WriteWholeFile(Path(name), bytes));
    return Path(name);
  }
  // nx x ny nodes from (0, 0) at pitch 1, base Z 0.
  void MakeGrid(int nx, int ny) {
    gWorkOriginX = gWorkOriginY = 0.0;
    gWorkBaseZ = 0.0;
    ASSERT_EQ(BuildGrid(nx, ny, 1.0), 1);
  }
  float At(int col, int row) const { return gHeights[(size_t)row * gGridCountX + col]; }
};

const std::vector<TestFacet> kCube = BoxFacets(2, 2, 0, 6, 6, 10);

TEST_F(StlImport, KindsAreToldApart) {
  // Text whose first "facet" lies beyond byte 250; bytes 80 to 83 give the
  // count 2 or a count far beyond the file.
  std::string late = "solid " + std::string(74, 'x') + std::string("\x02\0\0\0", 4) + std::string(200, 'y') + "\n" +
                     TextStl(kCube).substr(11);
  std::string lateNoFit = late;
  lateNoFit.replace(80, 4, "zzzz");
  struct Case {
    const char *name;
    std::string bytes;
    int32_t kind;
  } cases[] = {
      {"text", TextStl(kCube), STL_KIND_TEXT},
      {"binary whose header starts with solid", BinaryStl(kCube, false, "solid cube"), STL_KIND_BINARY_INTEL},
      {"binary with every word swapped", BinaryStl(kCube, true), STL_KIND_BINARY_MOTOROLA},
      {"text with a late facet and a count that fits", late, STL_KIND_BINARY_INTEL},
      {"text with a late facet and no count", lateNoFit, STL_KIND_NONE},
      {"short text", "facet normal 0 0 1\n", STL_KIND_TEXT},
      {"binary with fewer records than its count", BinaryStl(kCube, false, "x", 13), STL_KIND_NONE},
      {"binary with more records than its count", BinaryStl(kCube, false, "x", 5), STL_KIND_BINARY_INTEL},
      {"empty", "", STL_KIND_NONE},
  };
  for (const Case &c : cases) EXPECT_EQ(DetectStlKind(Write("k.stl", c.bytes).c_str()), c.kind) << c.name;
  EXPECT_EQ(DetectStlKind(Path("missing.stl").c_str()), STL_KIND_NONE);
}

// A binary file past 2 GB (a scanned part of some 43 million facets) is told
// by its size as any other, and its reader counts every record. Sparse, so it
// takes no room on the disk.
TEST_F(StlImport, BinaryFilePastTwoGigabytesIsKnownByItsCount) {
  const uint32_t facets = 43000000;
  std::string bytes = BinaryStl(kCube);
  memcpy(&bytes[80], &facets, 4);
  Write("big.stl", bytes);
  std::error_code error;
  std::filesystem::resize_file("big.stl", STL_HEADER_BYTES + (uint64_t)facets * STL_FACET_BYTES, error);
  if (error) GTEST_SKIP() << "no sparse file: " << error.message();
  EXPECT_EQ(DetectStlKind("big.stl"), STL_KIND_BINARY_INTEL);
  StlReader reader;
  ASSERT_EQ(OpenStlReader(&reader, STL_KIND_BINARY_INTEL, "big.stl"), 1);
  EXPECT_EQ(reader.facetsLeft, facets);
  EXPECT_EQ(reader.fileBytes, STL_HEADER_BYTES + (uint64_t)facets * STL_FACET_BYTES);
  CloseStlReader(&reader);
  std::filesystem::remove("big.stl", error);
}

TEST_F(StlImport, CubeRasterisesToItsTopInsideAndTheBaseOutside) {
  struct Case {
    const char *name;
    std::string bytes;
    int32_t kind;
  } cases[] = {
      {"text", TextStl(kCube), STL_KIND_TEXT},
      {"text without normals", TextStl(kCube, true), STL_KIND_TEXT},
      {"binary", BinaryStl(kCube), STL_KIND_BINARY_INTEL},
      {"binary swapped", BinaryStl(kCube, true), STL_KIND_BINARY_MOTOROLA},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    MakeGrid(9, 9);
    ASSERT_EQ(CalculateWorkZ(nullptr, c.kind, Write("c.stl", c.bytes).c_str()), 1);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    for (int row = 0; row < 9; row++)
      for (int col = 0; col < 9; col++) {
        bool inside = col >= 2 && col <= 6 && row >= 2 && row <= 6;
        ASSERT_FLOAT_EQ(At(col, row), inside ? 10.0f : 0.0f) << col << "," << row;
      }
  }
}

TEST_F(StlImport, BoundsGiveTheGridOverTheSolid) {
  gWorkPitchSetting = 0.5;
  ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_TEXT, Write("c.stl", TextStl(BoxFacets(2, 3, -1, 6.2f, 5, 10))).c_str()),
            1);
  EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
  // trunc(4.2 / 0.5 + 1.001) = 9 nodes, so the far side lands on 6.
  EXPECT_EQ(gGridCountX, 9);
  EXPECT_EQ(gGridCountY, 5);
  EXPECT_EQ(gGridCellCount, 45);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 2.0);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 3.0);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, -1.0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 10.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 6.0);
  EXPECT_DOUBLE_EQ(gWorkBoxMax[0], 6.0);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 5.0);
  EXPECT_NEAR(gWorkBoxMin[0], 2.0, 1e-6);

  // Nothing to bound: refused, nothing changed.
  EXPECT_EQ(ScanStlBounds(nullptr, STL_KIND_TEXT, Write("e.stl", "solid e\nendsolid e\n").c_str()), 0);
  EXPECT_EQ(gGridCountX, 9);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 2.0);
  // A box no grid can hold: refused, the pitch and box as they were.
  const float far[3] = {1e30f, 1e30f, 0}, near[3] = {0, 0, 0}, side[3] = {1e30f, 0, 1};
  ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_BINARY_INTEL,
                          Write("h.stl", BinaryStl({Facet(0, 0, 1, near, far, side)})).c_str()),
            0);
  EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
  EXPECT_DOUBLE_EQ(gWorkBoxMax[0], 6.0);
}

TEST_F(StlImport, TiltTurnsEveryVertexAboutTheCentre) {
  gLoadTilt = 1;
  gLoadTiltAxis = 2;  // about Z by 90 degrees: (x, y) to (cx - (y - cy), cy + (x - cx))
  gLoadTiltSin = 1.0;
  gLoadTiltCos = 0.0;
  gLoadTiltCentre[0] = 1.0;
  ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_TEXT, Write("c.stl", TextStl(kCube)).c_str()), 1);
  EXPECT_NEAR(gWorkBoxMin[0], -5.0, 1e-9);
  EXPECT_NEAR(gWorkBoxMin[1], 1.0, 1e-9);
  EXPECT_NEAR(gWorkBoxMax[2], 10.0, 1e-9);
  EXPECT_EQ(gGridCountX, 5);

  // The formulas of each axis with s = 0.6, c = 0.8, about the origin.
  gLoadTiltSin = 0.6;
  gLoadTiltCos = 0.8;
  struct Case {
    int axis;
    double expected[3];
  } cases[] = {
      {0, {1, 0.8 * 2 - 0.6 * 3, 0.6 * 2 + 0.8 * 3}},
      {1, {0.8 * 1 + 0.6 * 3, 2, 0.8 * 3 - 0.6 * 1}},
      {2, {0.8 * 1 - 0.6 * 2, 0.6 * 1 + 0.8 * 2, 3}},
  };
  for (const Case &c : cases) {
    gLoadTiltAxis = c.axis;
    double p[3] = {1, 2, 3};
    RotatePointAboutAxis(p);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], c.expected[k], 1e-12) << c.axis << " " << k;
  }
}

TEST_F(StlImport, PlaneHeightsAtEdgesAndOfSlivers) {
  const float a[3] = {0, 0, 1}, b[3] = {4, 0, 1}, c[3] = {0, 4, 1};
  const float d[3] = {4, 0, 3}, e[3] = {0, 4, 3}, f[3] = {4, 4, 3};
  // A sliver nearly on edge: its plane rises 10000 per unit of Y; the node
  // (2, 2) lies 0.005 from its first vertex, outside it, where the plane is
  // 50 high (beyond its top by more than 5: the base) or, for a sliver of
  // height 0.4, 2 high (within 5: clamped to 0.4).
  const float s0[3] = {2, 1.995f, 0}, s1[3] = {4, 1.995f, 0};
  const float tall[3] = {2, 1.996f, 10}, low[3] = {2, 1.996f, 0.4f};
  struct Case {
    const char *name;
    std::vector<TestFacet> facets;
    int col, row;
    float z;
  } cases[] = {
      {"inside the lower facet", {Facet(0, 0, 1, a, b, c), Facet(0, 0, 1, d, e, f)}, 1, 1, 1},
      {"inside the upper facet", {Facet(0, 0, 1, a, b, c), Facet(0, 0, 1, d, e, f)}, 3, 3, 3},
      {"on the shared edge: the higher", {Facet(0, 0, 1, d, e, f), Facet(0, 0, 1, a, b, c)}, 2, 2, 3},
      {"on the outer edge", {Facet(0, 0, 1, a, b, c)}, 2, 0, 1},
      {"outside", {Facet(0, 0, 1, a, b, c)}, 3, 3, MODEL_NO_DATA},
      {"tall sliver: the base", {Facet(0, 0, 0, s0, s1, tall)}, 2, 2, -2},
      {"low sliver: its top", {Facet(0, 0, 0, s0, s1, low)}, 2, 2, 0.4f},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetDmfTestState();
    MakeGrid(5, 5);
    gWorkBaseZ = -2.0;
    std::vector<float> basic(25);
    ASSERT_EQ(CalculateBasicOrMergeZ(nullptr, basic.data(), STL_KIND_BINARY_INTEL,
                                     Write("p.stl", BinaryStl(k.facets)).c_str()),
              1);
    EXPECT_FLOAT_EQ(basic[(size_t)k.row * 5 + k.col], k.z);
  }

  const double triangle[3][3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  const struct {
    double x, y;
    int32_t hit;
  } points[] = {{1, 1, TRIANGLE_INSIDE},      {5, 5, TRIANGLE_OUTSIDE},       {-1, 1, TRIANGLE_OUTSIDE},
                {0.005, 0, TRIANGLE_NEAR_VERTEX}, {2, 0, TRIANGLE_ON_EDGE}, {2, 2, TRIANGLE_ON_EDGE}};
  for (const auto &p : points) {
    double at[2] = {p.x, p.y};
    EXPECT_EQ(TestPointInTriangle(triangle, at), p.hit) << p.x << "," << p.y;
  }
}

TEST_F(StlImport, BasicModelsStartWithoutDataMergeModelsFromTheBase) {
  MakeGrid(9, 9);
  gWorkBaseZ = -3.0;
  std::string path = Write("c.stl", BinaryStl(kCube));
  std::vector<float> model(81);
  ASSERT_EQ(CalculateBasicOrMergeZ(nullptr, model.data(), STL_KIND_BINARY_INTEL, path.c_str()), 1);
  EXPECT_FLOAT_EQ(model[0], MODEL_NO_DATA);
  EXPECT_FLOAT_EQ(model[4 * 9 + 4], 10.0f);
  gLoadMerge = 1;
  ASSERT_EQ(CalculateBasicOrMergeZ(nullptr, model.data(), STL_KIND_BINARY_INTEL, path.c_str()), 1);
  EXPECT_FLOAT_EQ(model[0], -3.0f);
  EXPECT_FLOAT_EQ(model[4 * 9 + 4], 10.0f);
}

TEST_F(StlImport, FilterFillsOneNodeSlitsOnly) {
  struct Case {
    const char *name;
    int nx, ny;
    std::vector<float> heights;
    std::vector<float> expected;
  } cases[] = {
      {"along X", 6, 1, {5, 0, 3, 0, 0, 5}, {5, 4, 3, 0, 0, 5}},
      {"along Y", 1, 6, {5, 0, 3, 0, 0, 5}, {5, 4, 3, 0, 0, 5}},
      {"a neighbour not raised enough", 3, 1, {0.05f, 0, 5}, {0.05f, 0, 5}},
      {"node not at the base", 3, 1, {5, 0.01f, 5}, {5, 0.01f, 5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    gWorkOriginX = gWorkOriginY = gWorkBaseZ = 0.0;
    ASSERT_EQ(BuildGrid(c.nx, c.ny, 1.0), 1);
    for (size_t i = 0; i < c.heights.size(); i++) gHeights[i] = c.heights[i];
    FilterStlSlits();
    for (size_t i = 0; i < c.heights.size(); i++) EXPECT_FLOAT_EQ(gHeights[i], c.expected[i]) << i;
  }
}

TEST_F(StlImport, FilesThatEndEarlyOrClaimTooMuchAreReadAsFarAsTheyGoAndTextCutInAFacetIsRefused) {
  std::string cube = TextStl(kCube);
  std::string binary = BinaryStl(kCube);
  // The bottom's two facets first, then the rest.
  std::vector<TestFacet> bottomFirst(kCube.begin() + 2, kCube.end());
  bottomFirst.insert(bottomFirst.end(), kCube.begin(), kCube.begin() + 2);
  struct Case {
    const char *name;
    int32_t kind;
    std::string bytes;
    float centre;  // node (4, 4) afterwards
    int read = 1;  // 0: the file was cut short inside a facet
  } cases[] = {
      {"text ending in a bare keyword", STL_KIND_TEXT, cube.substr(0, cube.size() - 14) + "vertex", 10, 0},
      {"text ending inside a vertex line", STL_KIND_TEXT, "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1\nvertex 9", 0, 0},
      {"text ending after a facet's \"endloop\"", STL_KIND_TEXT,
       "facet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 8 0 5\nvertex 0 8 5\nendloop", 5},
      {"text after a line of 300 characters", STL_KIND_TEXT, "solid " + std::string(300, '7') + "\n" + cube, 10},
      {"more than three vertices in a loop", STL_KIND_TEXT,
       "facet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 8 0 5\nvertex 0 8 5\nvertex 9 9 9\nendloop\n", 5},
      {"binary counting 1000 facets", STL_KIND_BINARY_INTEL, BinaryStl(kCube, false, "x", 1000), 10},
      {"binary counting only the bottom", STL_KIND_BINARY_INTEL, BinaryStl(bottomFirst, false, "x", 2), 0},
      {"binary cut in a record", STL_KIND_BINARY_INTEL, binary.substr(0, 84 + 50 + 20), 10},
      {"binary header only", STL_KIND_BINARY_INTEL, binary.substr(0, 40), 0},
      {"the work file kind of .DME reads binary", 101, binary, 10},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    MakeGrid(9, 9);
    ASSERT_EQ(CalculateWorkZ(nullptr, c.kind, Write("t.stl", c.bytes).c_str()), c.read);
    EXPECT_FLOAT_EQ(At(4, 4), c.centre);
    if (c.kind == STL_KIND_TEXT) {
      EXPECT_EQ(ScanStlBounds(nullptr, c.kind, Path("t.stl").c_str()), c.read);
    }
  }
}

struct ShellRecord {
  int opened = 0, closed = 0, pumps = 0;
  uint32_t total = 0, counter = 0;
  std::string english;
};
ShellRecord gShell;

void RecordOpen(void *, uint32_t total, const char *, const char *english) {
  gShell.opened++;
  gShell.total = total;
  gShell.counter = 0;
  gShell.english = english;
}
void RecordAdd(uint32_t n) { gShell.counter += n; }
void RecordClose() { gShell.closed++; }
void RecordPump() { gShell.pumps++; }

TEST_F(StlImport, ProgressFollowsTheBytesRead) {
  gWorkShellHooks = WorkShellHooks{RecordOpen, RecordAdd, nullptr, RecordClose, RecordPump, nullptr, nullptr, nullptr};
  gShell = ShellRecord{};
  std::string text = TextStl(kCube);
  std::string path = Write("c.stl", text);
  gProgressBar = 1;
  ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_TEXT, path.c_str()), 1);
  EXPECT_EQ(gShell.english, "Checking Min-Max");
  EXPECT_EQ(gShell.total, text.size());
  // Read up to the last facet's "endloop".
  EXPECT_EQ(gShell.counter, text.rfind("endloop") + strlen("endloop\n"));
  EXPECT_EQ(gShell.closed, 1);

  ASSERT_EQ(AllocateWorkGridLayers(1), 1);
  gShell = ShellRecord{};
  ASSERT_EQ(CalculateWorkZ(nullptr, STL_KIND_TEXT, path.c_str()), 1);
  EXPECT_EQ(gShell.english, "Calculating Z-Value");
  EXPECT_EQ(gShell.closed, 1);
  // One pump per facet of a small node range.
  EXPECT_EQ(gShell.pumps, 12);

  gProgressBar = 0;
  gShell = ShellRecord{};
  ASSERT_EQ(CalculateWorkZ(nullptr, STL_KIND_TEXT, path.c_str()), 1);
  EXPECT_EQ(gShell.opened, 0);
}

void RecordOutline(const ScreenPoint outline[4], void *context) {
  auto *closed = static_cast<std::vector<bool> *>(context);
  closed->push_back(outline[3].x == outline[0].x && outline[3].y == outline[0].y);
}

TEST_F(StlImport, WireframeGivesEachFacetAsAClosedOutline) {
  MakeGrid(9, 9);
  std::vector<bool> closed;
  DrawStlWireframe(STL_KIND_BINARY_INTEL, Write("c.stl", BinaryStl(kCube)).c_str(), RecordOutline, &closed);
  ASSERT_EQ(closed.size(), 12u);
  for (bool c : closed) EXPECT_TRUE(c);
}

// The text the cube's facets give in the forms CAD exporters write: the solid's
// name, the line end, the number format and what stands for a normal.
std::string ExporterText(const std::vector<TestFacet> &facets, const std::string &name, const char *end,
                         const char *number, const char *normal, bool closed = true) {
  std::string s = "solid" + name + end;
  char text[100];
  auto put = [&](const char *word, const float *v) {
    s += word;
    for (int i = 0; i < 3; i++) {
      snprintf(text, sizeof text, number, v[i]);
      s += std::string(" ") + text;
    }
    s += end;
  };
  for (const TestFacet &f : facets) {
    if (normal) {
      s += std::string("  facet normal ") + normal + end;
    } else {
      put("  facet normal", f.normal);
    }
    s += std::string("    outer loop") + end;
    for (const auto &v : f.v) put("      vertex  ", v);
    s += std::string("    endloop") + end + "  endfacet" + end;
  }
  if (closed) s += "endsolid" + name + end;
  return s;
}

TEST_F(StlImport, TextAsCadExportersWriteItReadsAlike) {
  std::vector<TestFacet> flipped = kCube;
  for (TestFacet &f : flipped)
    for (float &n : f.normal) n = -n;
  // A second solid after the first one's "endsolid": reading ends before it.
  std::string two = ExporterText(kCube, " first", "\n", "%g", nullptr) +
                    ExporterText(BoxFacets(6.5f, 6.5f, 0, 8.5f, 8.5f, 3), " second", "\n", "%g", nullptr);
  struct Case {
    const char *name;
    std::string bytes;
  } cases[] = {
      {"three-digit exponents and CR LF", ExporterText(kCube, " ascii", "\r\n", "%.6e", nullptr)},
      {"a name with blanks", ExporterText(kCube, " Part 1 - cover (rev B)", "\n", "%f", nullptr)},
      {"a name in UTF-8", ExporterText(kCube, " \xE9\x83\xA8\xE5\x93\x81 \xEF\xBC\xAD", "\n", "%g", nullptr)},
      {"a name in Shift_JIS", ExporterText(kCube, " \x95\x94\x95\x69 \x82\x6C", "\n", "%g", nullptr)},
      {"no solid name", ExporterText(kCube, "", "\n", "%g", nullptr)},
      {"normals that point inward", ExporterText(flipped, " in", "\n", "%g", nullptr)},
      {"zero normals", ExporterText(kCube, " z", "\n", "%g", "0 0 0")},
      {"normals of nan", ExporterText(kCube, " n", "\n", "%g", "nan nan nan")},
      {"normals of -nan(ind)", ExporterText(kCube, " n", "\r\n", "%g", "-nan(ind) -nan(ind) -nan(ind)")},
      {"no \"endsolid\"", ExporterText(kCube, " open", "\n", "%g", nullptr, false)},
      {"two solids", two},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    gWorkPitchSetting = 0.5;
    std::string path = Write("cad.stl", c.bytes);
    ASSERT_EQ(DetectStlKind(path.c_str()), STL_KIND_TEXT);
    ASSERT_EQ(ScanStlBounds(nullptr, STL_KIND_TEXT, path.c_str()), 1);
    EXPECT_DOUBLE_EQ(gWorkOriginX, 2.0);
    EXPECT_DOUBLE_EQ(gWorkMaxX, 6.0);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 10.0);
    MakeGrid(9, 9);
    ASSERT_EQ(CalculateWorkZ(nullptr, STL_KIND_TEXT, path.c_str()), 1);
    EXPECT_FLOAT_EQ(At(4, 4), 10.0f);
    EXPECT_FLOAT_EQ(At(3, 5), 10.0f);
    EXPECT_FLOAT_EQ(At(8, 8), 0.0f);
    EXPECT_FLOAT_EQ(At(7, 7), 0.0f);
  }
}

TEST_F(StlImport, SwapsAndDegenerateTriangles) {
  uint32_t words[2] = {0x11223344u, 0x000000FFu};
  SwapBytes32(words, 2);
  EXPECT_EQ(words[0], 0x44332211u);
  EXPECT_EQ(words[1], 0xFF000000u);
  const double a[3] = {1, 2, 3}, b[3] = {1, 2, 3}, c[3] = {1, 2, 4};
  EXPECT_EQ(IsDegenerateTriangleD(a, b, c), 1);
  EXPECT_EQ(IsDegenerateTriangleD(c, a, b), 1);
  const double d[3] = {1, 3, 3};
  EXPECT_EQ(IsDegenerateTriangleD(a, c, d), 0);
}

}  // namespace
