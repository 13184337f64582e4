// Basic and merge models: the resampling worked out by hand, models read
// straight or resampled from DMF, from STL and from a load plug-in, and the
// loads that fail, which leave the basic model held before in place.
#include "work/model_load.h"

#include <cstring>
#include <string>
#include <vector>

#include "dmf_test_support.h"
#include "stl_test_support.h"
#include "work/dmfz.h"
#include "app/plugin_loader.h"
#include "work/stl_import.h"
#include "work/work_shell.h"

namespace {

uint32_t gProgressCounter = 0;
void CountProgress(uint32_t n) { gProgressCounter += n; }

class ModelLoad : public DmfTest {
 protected:
  void SetUp() override {
    DmfTest::SetUp();
    ResetModelLoadState();
    ResetDmfzState();
    SetCompressionLibraryForTest("no such library.dll");
    gWorkShellHooks = WorkShellHooks{};
    gProgressCounter = 0;
  }
  void TearDown() override {
    gWorkShellHooks = WorkShellHooks{};
    SetCompressionLibraryForTest(nullptr);
    ResetDmfzState();
    ResetModelLoadState();
    ResetPluginLoaderState();
    DmfTest::TearDown();
  }
  // The work: 4 x 3 nodes from (0, 0) at pitch 1, base 0, top 10.
  void MakeWork() {
    gWorkOriginX = gWorkOriginY = 0.0;
    ASSERT_EQ(MakeBlock(4, 3, 1.0, 10.0, 0.0), 1);
  }
  // A DMF of nx x ny nodes at (ox, oy) whose node (c, r) is 100 r + c.
  std::string SaveNumbered(const std::string &name, int nx, int ny, double pitch, double ox, double oy) {
    ResetWorkGridState();
    gWorkOriginX = ox;
    gWorkOriginY = oy;
    EXPECT_EQ(BuildGrid(nx, ny, pitch), 1);
    for (int r = 0; r < ny; r++)
      for (int c = 0; c < nx; c++) gHeights[r * nx + c] = (float)(100 * r + c);
    gWorkState = WORK_STATE_MODIFIED;
    EXPECT_EQ(SaveDmfFile(Path(name).c_str()), 1);
    return Path(name);
  }
  float Basic(int c, int r) const { return gBasicHeights[r * gGridCountX + c]; }
};

TEST(Resample, PlanesOfTheTwoTrianglesOfACell) {
  // L00 = 0, L10 = 1, L01 = 2, L11 = 4 at pitch 1 from (0, 0).
  const float source[4] = {0, 1, 2, 4};
  const double origin[2] = {0, 0};
  const struct {
    double x, y;
    float value;
  } cases[] = {
      {0.5, 0.25, 1.0f},    // lower left: 0 + 1 x 0.5 + 2 x 0.25
      {0.75, 0.75, 2.75f},  // upper right: 4 + 2 x (-0.25) + 3 x (-0.25)
      {0.5, 0.5, 1.5f},     // on the diagonal: both planes give 1.5
      {1, 1, 4.0f},         // the far corner: the last cell, not one beyond
      {1, 0.5, 2.5f},       // the far edge: 4 + 0 + 3 x (-0.5)
      {0, 0, 0.0f},
      {1.5, 0, MODEL_NO_DATA},
      {0.5, -0.01, MODEL_NO_DATA},
  };
  for (const auto &c : cases) {
    const double at[2] = {c.x, c.y};
    float out = 7.0f;
    ResampleGridPiecewiseLinear(2, 2, origin, 1.0, source, 1, 1, at, 1.0, &out);
    EXPECT_FLOAT_EQ(out, c.value) << c.x << "," << c.y;
  }
}

// A work grid whose edges lie on the model's edges: X = j x pitch does not
// round as the model's (n - 1) x pitch does (36 x 0.1 lies above 12 x 0.3 in
// doubles), nor does a float origin as a double one. Every node is covered;
// the model is the plane 2 x + 3 y, which the interpolation keeps.
TEST(Resample, GridsThatShareTheirEdgesUpToRoundingCoverEveryNode) {
  const struct {
    double srcOrigin, srcPitch;
    int srcCount;
    double origin, pitch;
    int count;
  } cases[] = {
      {0.0, 0.3, 13, 0.0, 0.1, 37},          // 0 ... 3.6 both
      {0.0, 0.3, 9, 0.0, 0.2, 13},           // 0 ... 2.4 both
      {(double)0.1f, 0.5, 5, 0.1, 0.25, 9},  // from an STL's float vertex
      {10.0, 0.7, 8, 10.0, 0.1, 50},         // 10 ... 14.9 both
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pitch);
    std::vector<float> source((size_t)c.srcCount * c.srcCount);
    for (int r = 0; r < c.srcCount; r++)
      for (int k = 0; k < c.srcCount; k++)
        source[(size_t)r * c.srcCount + k] =
            (float)(2 * (c.srcOrigin + k * c.srcPitch) + 3 * (c.srcOrigin + r * c.srcPitch));
    const double srcOrigin[2] = {c.srcOrigin, c.srcOrigin}, origin[2] = {c.origin, c.origin};
    std::vector<float> out((size_t)c.count * c.count);
    ResampleGridPiecewiseLinear(c.srcCount, c.srcCount, srcOrigin, c.srcPitch, source.data(), c.count, c.count, origin,
                                c.pitch, out.data());
    for (int i = 0; i < c.count; i++)
      for (int j = 0; j < c.count; j++)
        ASSERT_NEAR(out[(size_t)i * c.count + j], 2 * (c.origin + j * c.pitch) + 3 * (c.origin + i * c.pitch), 1e-4)
            << j << "," << i;
  }
}

TEST(Resample, CountsTheNodesOfRowsInsideTheSource) {
  gWorkShellHooks = WorkShellHooks{nullptr, CountProgress, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  gProgressCounter = 0;
  const float source[6] = {0, 1, 2, 3, 4, 5};  // 3 x 2 at pitch 2 from (0, 0)
  const double srcOrigin[2] = {0, 0}, origin[2] = {-1, -1};
  // Destination 5 x 4 at pitch 1 from (-1, -1): rows at Y -1 ... 2, of which
  // Y 0, 1 and 2 lie in the source's 0 ... 2.
  std::vector<float> out(20);
  ResampleGridPiecewiseLinear(3, 2, srcOrigin, 2.0, source, 5, 4, origin, 1.0, out.data());
  gWorkShellHooks = WorkShellHooks{};
  EXPECT_EQ(gProgressCounter, 15u);
  EXPECT_FLOAT_EQ(out[0], MODEL_NO_DATA);
  EXPECT_FLOAT_EQ(out[1 * 5 + 1], 0.0f);  // (0, 0)
  EXPECT_FLOAT_EQ(out[3 * 5 + 4], 4.5f);  // (3, 2): last row, between 4 and 5
}

TEST_F(ModelLoad, DmfOfTheSameGridIsReadNodeForNode) {
  std::string path = SaveNumbered("b.dmf", 4, 3, 1.0, 0, 0);
  MakeWork();
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, path.c_str(), &gBasicHeights), 1);
  EXPECT_EQ(gModelFileType, MODEL_FILE_DMF);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++) EXPECT_FLOAT_EQ(Basic(c, r), 100.0f * r + c);
  EXPECT_STREQ(gDmfReadPath, path.c_str());
}

TEST_F(ModelLoad, DmfOfAnotherGridIsResampled) {
  // 2 x 2 nodes at pitch 2 from (1, 0): it covers X 1 ... 3, Y 0 ... 2.
  std::string path = SaveNumbered("b.dmf", 2, 2, 2.0, 1, 0);
  MakeWork();
  gWorkShellHooks = WorkShellHooks{nullptr, CountProgress, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, path.c_str(), &gBasicHeights), 1);
  EXPECT_FLOAT_EQ(Basic(0, 0), MODEL_NO_DATA);  // X 0 lies left of the model
  EXPECT_FLOAT_EQ(Basic(1, 0), 0.0f);
  EXPECT_FLOAT_EQ(Basic(2, 0), 0.5f);     // halfway to node (1, 0) = 1
  EXPECT_FLOAT_EQ(Basic(3, 2), 101.0f);   // the far corner
  EXPECT_FLOAT_EQ(Basic(2, 1), 50.5f);    // the cell's centre, on its diagonal
  // The work's 12 nodes of the three rows in the model's Y range.
  EXPECT_EQ(gProgressCounter, 12u);
}

TEST_F(ModelLoad, FailedLoadsKeepTheBasicModelHeld) {
  MakeWork();
  std::string good = SaveNumbered("b.dmf", 4, 3, 1.0, 0, 0);
  MakeWork();
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, good.c_str(), &gBasicHeights), 1);
  ASSERT_TRUE(WriteWholeFile(Path("plain.dmfz"), ReadWholeFile(good)));
  ASSERT_TRUE(WriteWholeFile(Path("packed.dmf"), "\x0A" "compressed"));
  ASSERT_TRUE(WriteWholeFile(Path("odd.stl"), "nothing like a solid"));
  ASSERT_TRUE(WriteWholeFile(Path("cut.stl"), "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 1\nvertex 3 0 1\n"));
  ASSERT_TRUE(WriteWholeFile(Path("cut.dmf"), ReadWholeFile(good).substr(0, DMF_HEADER_BYTES + 8)));
  // A sound block with one facet reaching far beyond any machine, up or aside.
  const float a[3] = {1, 1, 1}, b[3] = {2, 1, 5}, up[3] = {1, 2, 1e30f}, aside[3] = {1e30f, 2, 5};
  std::vector<TestFacet> far = BoxFacets(0, 0, 0, 3, 2, 4), wide = far;
  far.push_back(Facet(0, 0, 1, a, b, up));
  wide.push_back(Facet(0, 0, 1, a, b, aside));
  ASSERT_TRUE(WriteWholeFile(Path("far.stl"), BinaryStl(far)));
  ASSERT_TRUE(WriteWholeFile(Path("wide.stl"), TextStl(wide)));
  struct Case {
    const char *name;
    const char *caption;  // null: no message
    const char *text;
  } cases[] = {
      {"missing.dmf", nullptr, nullptr},
      {"missing.stl", nullptr, nullptr},
      {"plain.dmfz", "Warning", "Broken Data?"},
      {"packed.dmf", "Compressed DMF?", "Please run on Windows 8 or later."},
      {"odd.stl", "Data error", "Data Destroyed!"},
      {"cut.stl", "Data error", "Data Destroyed!"},
      {"far.stl", "Data error", "Data Destroyed!"},
      {"wide.stl", "Data error", "Data Destroyed!"},
      {"model.xyz", "Data error", "Data Destroyed!"},
      {"cut.dmf", "Warning", "Broken Data?"},
  };
  float *held = gBasicHeights;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecordedMessageBoxes();
    EXPECT_EQ(LoadBasicOrMergeModel(nullptr, Path(c.name).c_str(), &gBasicHeights), 0);
    EXPECT_EQ(gModelFileType, MODEL_FILE_NONE);
    EXPECT_EQ(gBasicHeights, held);
    EXPECT_FLOAT_EQ(Basic(3, 2), 203.0f);
    if (!c.caption) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
  }
}

TEST_F(ModelLoad, StlModelsOfBothKinds) {
  MakeWork();
  gWorkBaseZ = -1.0;
  const std::vector<TestFacet> block = BoxFacets(1, 0, 0, 2, 2, 5);
  ASSERT_TRUE(WriteWholeFile(Path("b.stl"), TextStl(block)));
  ASSERT_TRUE(WriteWholeFile(Path("m.STL"), BinaryStl(block, true)));
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("b.stl").c_str(), &gBasicHeights), 1);
  EXPECT_EQ(gModelFileType, STL_KIND_TEXT);
  EXPECT_FLOAT_EQ(Basic(0, 0), MODEL_NO_DATA);
  EXPECT_FLOAT_EQ(Basic(1, 1), 5.0f);
  gLoadMerge = 1;
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("m.STL").c_str(), &gMergeHeights), 1);
  EXPECT_EQ(gModelFileType, STL_KIND_BINARY_MOTOROLA);
  EXPECT_FLOAT_EQ(gMergeHeights[0], -1.0f);
  EXPECT_FLOAT_EQ(gMergeHeights[1 * 4 + 2], 5.0f);
}

// A load plug-in whose model is the work's grid, or lies one unit to the right.
double gPluginShift = 0.0;
void PX_CALL TestGetWorkSize(const char *, double max[3], double origin[3], double *pitch) {
  origin[0] = gPluginShift, origin[1] = 0, origin[2] = 0;
  max[0] = 3 + gPluginShift, max[1] = 2, max[2] = 10;
  *pitch = 0.0;  // the work's
}
void PX_CALL TestLoadWork(const char *, double *, int32_t *nx, int32_t *ny, float *heights, uint8_t *attributes,
                          int32_t *) {
  for (int i = 0; i < *nx * *ny; i++) heights[i] = (float)(i % *nx), attributes[i] = 1;
}

TEST_F(ModelLoad, LoadPluginModelsStraightOrResampled) {
  MakeWork();
  static int module;
  gLoadPlugins[1].module = reinterpret_cast<LibraryModule *>(&module);
  strcpy(gLoadPlugins[1].suffixes, ".ABC;.XYZ");
  gLoadPlugins[1].getWorkSize = TestGetWorkSize;
  gLoadPlugins[1].loadWork = TestLoadWork;
  gPluginShift = 0.0;
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("m.xyz").c_str(), &gBasicHeights), 1);
  EXPECT_EQ(gModelFileType, MODEL_FILE_PLUGIN + 1);
  EXPECT_FLOAT_EQ(Basic(3, 2), 3.0f);
  gPluginShift = 1.0;
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("m.xyz").c_str(), &gBasicHeights), 1);
  EXPECT_FLOAT_EQ(Basic(0, 1), MODEL_NO_DATA);
  EXPECT_FLOAT_EQ(Basic(1, 1), 0.0f);  // the model's column 0
  EXPECT_FLOAT_EQ(Basic(3, 2), 2.0f);
}

}  // namespace
