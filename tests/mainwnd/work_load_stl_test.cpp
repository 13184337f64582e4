// The work load of an STL file as the command line gives it: the solid
// becomes a modified work over its box, STL FILTER closes one-node slits
// after the snapshot, and a file that holds no facet, or a solid beyond any
// machine, is refused.
#include <gtest/gtest.h>

#include <string>

#include "../../resources/resource.h"
#include "../work/grid_test_support.h"
#include "../work/stl_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"
#include "test_support.h"
#include "work/stl_import.h"

namespace {

void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

class WorkLoadStl : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetCommandLineState();
    ResetWorkCommandState();
    ResetMainWindowState();
    gEnglishUi = 1;
    gDmfDir[0] = 0;
    gStlFilter = 0;
    gWindowSink = &kNoWindow;
  }
  void TearDown() override {
    gWindowSink = nullptr;
    gStlFilter = 0;
    GridTest::TearDown();
  }
  void LoadGiven(const std::string &name, const std::string &bytes) {
    ASSERT_TRUE(WriteWholeFile(Path(name), bytes));
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path(name).c_str());
    gWorkFileGiven = 1;
    BeginCommandReport();
    intptr_t result = 0;
    DispatchMainCommand(nullptr, IDM_WORK_LOAD, 0, &result);
  }
};

TEST_F(WorkLoadStl, SolidBecomesTheWorkOverItsBox) {
  // Two blocks 2 apart in X: the node between them is a one-node slit.
  std::vector<TestFacet> facets = BoxFacets(0, 0, -5, 2, 2, 3);
  std::vector<TestFacet> right = BoxFacets(4, 0, -5, 6, 2, 3);
  facets.insert(facets.end(), right.begin(), right.end());
  for (int filter = 0; filter < 2; filter++) {
    SCOPED_TRACE(filter ? "STL FILTER" : "no filter");
    ResetWorkGridState();
    gStlFilter = filter;
    LoadGiven("two.stl", BinaryStl(facets));
    EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
    EndCommandReport();
    ASSERT_EQ(gWorkState, WORK_STATE_MODIFIED);
    EXPECT_EQ(gLoadKind, STL_KIND_BINARY_INTEL);
    EXPECT_EQ(gGridCountX, 7);
    EXPECT_EQ(gGridCountY, 3);
    EXPECT_DOUBLE_EQ(gWorkBaseZ, -5.0);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 3.0);
    EXPECT_FLOAT_EQ(gHeights[1 * 7 + 2], 3.0f);
    EXPECT_FLOAT_EQ(gHeights[1 * 7 + 4], 3.0f);
    // Filled to the mean of its neighbours only with the filter.
    EXPECT_FLOAT_EQ(gHeights[1 * 7 + 3], filter ? 3.0f : -5.0f);
  }
}

TEST_F(WorkLoadStl, FileWithoutAFacetIsRefused) {
  ClearRecordedMessageBoxes();
  LoadGiven("empty.stl", "solid nothing\n  facet normal 0 0 1\nendsolid nothing\n");
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EndCommandReport();
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Data error");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Data Destroyed!");
}

// A solid reaching past 999999 mm from the zero point is broken data (a run
// through a work 10^30 mm tall would step for ever); the limit itself loads.
TEST_F(WorkLoadStl, SolidsBeyondAnyMachineAreRefused) {
  struct Case {
    const char *name;
    float x0, z0, x1, z1;  // a box 2 mm deep in Y
    bool text;
    bool loads;
  } cases[] = {
      {"a text solid whose top is at 1e30", 0, -10, 4, 1e30f, true, false},
      {"a binary solid 2000 km below", 0, -2e9f, 4, 0, false, false},
      {"a solid reaching X 1000000", 999990, 0, 1000000, 5, true, false},
      {"a solid at the limit", 999990, -999999, 999999, 999999, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorkGridState();
    ClearRecordedMessageBoxes();
    std::vector<TestFacet> box = BoxFacets(c.x0, 0, c.z0, c.x1, 2, c.z1);
    LoadGiven("far.stl", c.text ? TextStl(box) : BinaryStl(box));
    EXPECT_EQ(gCommandReport.outcome, c.loads ? COMMAND_DONE : COMMAND_FAILED);
    EndCommandReport();
    if (c.loads) {
      EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
      EXPECT_DOUBLE_EQ(gWorkTopZ, c.z1);
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Data error");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Data Destroyed!");
  }
}

// A sound solid whose grid at the pitch cannot be had is told as a size, as
// the block set-up and the DMF load tell it, not as broken data: a side past
// what the view counts, or more nodes than memory holds.
TEST_F(WorkLoadStl, SolidsTooLargeForTheirGridAreToldByTheirSize) {
  struct Case {
    const char *name;
    float x1, y1;
    const char *text;
  } cases[] = {
      // trunc(2000 / 0.05 + 1.001) = 40001 nodes along X.
      {"a strip 2000 long", 2000, 10, "Too many nodes on one side of the work (at most 32767)."},
      // 29981 x 29981 nodes, more than 2^29.
      {"a plate 1499 square", 1499, 1499, "Memory over! Try again!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorkGridState();
    ClearRecordedMessageBoxes();
    gWorkPitch = gWorkPitchSetting = 0.05;
    LoadGiven("big.stl", BinaryStl(BoxFacets(0, 0, 0, c.x1, c.y1, 5)));
    EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
    EndCommandReport();
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
  }
}

}  // namespace
