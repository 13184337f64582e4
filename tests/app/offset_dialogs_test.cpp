// The offset tables as their dialogs page and store them: which entry each
// row of each tab shows and how it is labelled, values typed on one tab
// kept across a switch, the row after entry 999 taking nothing, and what OK
// does to the tables and to the controller file (rewritten only when
// "Modify CTL-File" is on and a value changed).
#include "app/offset_dialogs.h"

#include <cmath>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "port/port.h"
#include "test_support.h"

namespace {

class OffsetTables : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetControllerState();
    strcpy(gControllerFilePath, "test.ctl");
    gModifyCtlFile = 1;
  }
  void TearDown() override {
    ResetControllerState();
    gModifyCtlFile = 1;
    ScratchFolderTest::TearDown();
  }
};

TEST(OffsetTablePages, TabNamesAndRowLabels) {
  struct Case {
    int kind, tab, row;
    const char *tabName, *label;
  } tool[] = {
      {0, 0, 1, "01", "D01"},   {0, 0, 5, "01", "D05"},   {1, 4, 20, "81", "H100"},
      {1, 5, 1, "101", "H101"}, {0, 49, 19, "981", "D999"}, {0, 49, 20, "981", ""},
  };
  for (const Case &c : tool) {
    char text[OFFSET_LABEL_SIZE] = "?";
    FormatToolOffsetTab(c.tab, text, sizeof text);
    EXPECT_STREQ(text, c.tabName) << c.tab;
    FormatToolOffsetLabel(c.kind, c.tab, c.row, text, sizeof text);
    EXPECT_STREQ(text, c.label) << c.tab << " " << c.row;
  }
  EXPECT_EQ(ToolOffsetEntry(49, 20), 0);
  EXPECT_EQ(ToolOffsetEntry(2, 1), 41);

  struct WorkCase {
    int dialect, tab, row;
    const char *tabName, *label;
  } work[] = {
      {0, 0, 1, "1", "1(G54)"}, {0, 0, 6, "1", "6(G59)"},     {0, 0, 7, "1", "7(P1)"},
      {0, 1, 1, "11", "11(P5)"}, {0, 19, 10, "191", "200(P194)"}, {1, 0, 1, "1", "1"},
      {11, 0, 6, "1", "6"},     {1, 0, 10, "1", "10"},
  };
  for (const WorkCase &c : work) {
    ResetControllerState();
    gControllerDialect = c.dialect;
    char text[OFFSET_LABEL_SIZE] = "?";
    FormatWorkCoordinateTab(c.tab, text, sizeof text);
    EXPECT_STREQ(text, c.tabName) << c.tab;
    FormatWorkCoordinateLabel(c.tab, c.row, text, sizeof text);
    EXPECT_STREQ(text, c.label) << c.dialect << " " << c.tab << " " << c.row;
  }
  ResetControllerState();

  // A tab control without a selection, or one beyond the tabs, keeps the tab.
  EXPECT_EQ(ChooseOffsetTab(3, -1, TOOL_OFFSET_TABS), 3);
  EXPECT_EQ(ChooseOffsetTab(3, 50, TOOL_OFFSET_TABS), 3);
  EXPECT_EQ(ChooseOffsetTab(3, 49, TOOL_OFFSET_TABS), 49);
}

// One value typed into a row of a tab.
struct Typed {
  int tab, row;
  double geom, wear;
};

struct ToolCase {
  const char *what;
  int type, kind, modify;
  Typed typed[2];
  int written;        // what FinishToolOffsetEdit returns
  const char *after;  // the file after OK ("MEMORY D05=1.0\n" before)
  float d5, d5wear, d41, h5;
};

TEST_F(OffsetTables, OkStoresTheCopyAndRewritesTheFileOnlyForAChange) {
  const char *before = "MEMORY D05=1.0,0.25\nMEMORY H05=50\n";
  const ToolCase cases[] = {
      {"a changed D05 rewrites its line", 3, 0, 1, {{0, 5, 4.0, 0.25}}, 1,
       "MEMORY D05= 4.000000,0.250000\nMEMORY H05=50\n", 4.0f, 0.25f, 0, 50},
      {"a changed wear counts as a change", 2, 0, 1, {{0, 5, 1.0, 0.5}}, 1,
       "MEMORY D05= 1.000000,0.500000\nMEMORY H05=50\n", 1.0f, 0.5f, 0, 50},
      {"the same values typed again leave the file", 3, 0, 1, {{0, 5, 1.0, 0.25}, {0, 6, 0, 0}}, 0, before, 1.0f,
       0.25f, 0, 50},
      {"with the box off only the table changes", 3, 0, 0, {{0, 5, 4.0, 0.25}}, 0, before, 4.0f, 0.25f, 0, 50},
      {"a value typed before a tab switch is kept", 3, 0, 1, {{0, 5, 4.0, 0.25}, {2, 1, 7.0, 0}}, 1,
       "MEMORY D05= 4.000000,0.250000\nMEMORY H05=50\nMEMORY D41= 7.000000,0.000000\n", 4.0f, 0.25f, 7.0f, 50},
      {"type A keeps no wear: a typed wear is neither stored nor a change", 1, 0, 1, {{0, 5, 1.0, 0.9}}, 0, before,
       1.0f, 0.25f, 0, 50},
      {"type A writes the geometry alone", 1, 0, 1, {{0, 5, 2.0, 0.9}}, 1, "MEMORY D05= 2.000000\nMEMORY H05=50\n",
       2.0f, 0.25f, 0, 50},
      {"the H table leaves the D lines", 3, 1, 1, {{0, 5, 60.0, 0}}, 1,
       "MEMORY D05=1.0,0.25\nMEMORY H05= 60.000000,0.000000\n", 1.0f, 0.25f, 0, 60},
      {"the row after entry 999 takes nothing", 3, 0, 1, {{49, 20, 9.0, 9.0}}, 0, before, 1.0f, 0.25f, 0, 50},
  };
  for (const ToolCase &c : cases) {
    ResetControllerState();
    ASSERT_TRUE(WriteWholeFile("test.ctl", before));
    RemoveFile("test.ctl.bak");
    ReadControllerFile();
    gOffsetMemoryType = c.type;
    gModifyCtlFile = c.modify;
    ToolOffsetEdit edit;
    ASSERT_EQ(BeginToolOffsetEdit(&edit, c.kind), 1);
    for (const Typed &t : c.typed) {
      if (!t.row) continue;
      edit.tab = ChooseOffsetTab(edit.tab, t.tab, TOOL_OFFSET_TABS);
      StoreToolOffsetRow(&edit, t.row, t.geom, t.wear);
    }
    EXPECT_EQ(FinishToolOffsetEdit(&edit), c.written) << c.what;
    EXPECT_EQ(edit.geom, nullptr) << c.what;
    EXPECT_EQ(ReadWholeFile("test.ctl"), c.after) << c.what;
    EXPECT_EQ(FileExists("test.ctl.bak"), c.written == 1) << c.what;
    EXPECT_EQ(gDOffsetGeom[5], c.d5) << c.what;
    EXPECT_EQ(gDOffsetWear[5], c.d5wear) << c.what;
    EXPECT_EQ(gDOffsetGeom[41], c.d41) << c.what;
    EXPECT_EQ(gHOffsetGeom[5], c.h5) << c.what;
  }
}

TEST_F(OffsetTables, CancelLeavesTheTables) {
  gDOffsetGeom[5] = 1.0f;
  gWorkOffsets[3][1] = 2.0;
  ToolOffsetEdit tool;
  ASSERT_EQ(BeginToolOffsetEdit(&tool, 0), 1);
  StoreToolOffsetRow(&tool, 5, 4.0, 0);
  EndToolOffsetEdit(&tool);
  StoreToolOffsetRow(&tool, 5, 8.0, 0);  // a late field message after the end
  EXPECT_EQ(gDOffsetGeom[5], 1.0f);

  WorkCoordinateEdit work;
  ASSERT_EQ(BeginWorkCoordinateEdit(&work), 1);
  StoreWorkCoordinate(&work, 3, 1, 5.0);
  EndWorkCoordinateEdit(&work);
  StoreWorkCoordinate(&work, 3, 1, 6.0);
  EXPECT_EQ(gWorkOffsets[3][1], 2.0);
  EXPECT_FALSE(FileExists("test.ctl"));
}

TEST_F(OffsetTables, WorkCoordinatesOkStoresAndRewrites) {
  struct Case {
    const char *what;
    const char *product;  // the controller file's PRODUCT line
    int modify, tab, row, axis;
    double value;
    int written;
    const char *appended;  // behind the file's own lines
  } cases[] = {
      {"entry 3 in the FANUC form G56", "", 1, 0, 3, 2, 3.5, 1, "MEMORY G56= (0.000000,0.000000,3.500000)\n"},
      {"entry 3 as WK3 for OSP", "PRODUCT=OSP\n", 1, 0, 3, 2, 3.5, 1, "MEMORY WK3= (0.000000,0.000000,3.500000)\n"},
      {"the last row of the last tab is entry 200", "", 1, 19, 10, 0, -1.25, 1,
       "MEMORY WK200= (-1.250000,0.000000,0.000000)\n"},
      {"no change, no rewrite", "", 1, 0, 3, 0, 0.0, 0, ""},
      {"the box off", "", 0, 0, 3, 2, 3.5, 0, ""},
  };
  for (const Case &c : cases) {
    ResetControllerState();
    const std::string before = std::string(c.product) + "MEMORY EXOFS= (0.5,0,0)\n";
    ASSERT_TRUE(WriteWholeFile("test.ctl", before));
    RemoveFile("test.ctl.bak");
    ReadControllerFile();
    gModifyCtlFile = c.modify;
    WorkCoordinateEdit edit;
    ASSERT_EQ(BeginWorkCoordinateEdit(&edit), 1);
    edit.tab = ChooseOffsetTab(edit.tab, c.tab, WORK_COORD_TABS);
    StoreWorkCoordinate(&edit, c.row, c.axis, c.value);
    EXPECT_EQ(FinishWorkCoordinateEdit(&edit), c.written) << c.what;
    EXPECT_EQ(edit.offsets, nullptr) << c.what;
    EXPECT_EQ(gWorkOffsets[10 * c.tab + c.row][c.axis], c.value) << c.what;
    EXPECT_EQ(gWorkOffsets[0][0], 0.5) << c.what;  // the external offset stays
    EXPECT_EQ(ReadWholeFile("test.ctl"), before + c.appended) << c.what;
    EXPECT_EQ(FileExists("test.ctl.bak"), c.written) << c.what;
  }
}

// A field whose text reads as no finite number ("1e400", "nan", for the
// float tables also "1e39") keeps the entry: written back it would put
// "inf" or "nan" into the controller file.
TEST_F(OffsetTables, ValuesThatAreNoFiniteNumbersKeepTheEntry) {
  const char *before = "MEMORY D05=1.0,0.25\nMEMORY G56= (1.0,2.0,3.0)\n";
  const double bad[] = {INFINITY, -INFINITY, NAN, 1e39};
  for (double v : bad) {
    ResetControllerState();
    ASSERT_TRUE(WriteWholeFile("test.ctl", before));
    RemoveFile("test.ctl.bak");
    ReadControllerFile();
    gOffsetMemoryType = 3;
    gModifyCtlFile = 1;
    ToolOffsetEdit tool;
    ASSERT_EQ(BeginToolOffsetEdit(&tool, 0), 1);
    StoreToolOffsetRow(&tool, 5, v, v);
    EXPECT_EQ(FinishToolOffsetEdit(&tool), 0) << v;
    EXPECT_EQ(gDOffsetGeom[5], 1.0f) << v;
    EXPECT_EQ(gDOffsetWear[5], 0.25f) << v;
    if (std::isfinite(v)) continue;  // the work offsets are doubles

    WorkCoordinateEdit work;
    ASSERT_EQ(BeginWorkCoordinateEdit(&work), 1);
    StoreWorkCoordinate(&work, 3, 1, v);
    StoreWorkCoordinate(&work, 3, 2, 4.0);  // a sound value beside it is taken
    EXPECT_EQ(FinishWorkCoordinateEdit(&work), 1) << v;
    EXPECT_EQ(gWorkOffsets[3][1], 2.0) << v;
    EXPECT_EQ(gWorkOffsets[3][2], 4.0) << v;
    EXPECT_EQ(ReadWholeFile("test.ctl"), "MEMORY D05=1.0,0.25\nMEMORY G56= (1.000000,2.000000,4.000000)\n") << v;
  }
}

// The fields show three decimals; a value with more (a 1/10000 machine's
// offsets, a probed work offset) is shown rounded. OK on fields that still
// show what the dialog wrote is no change: the entries keep their values
// and the file is not rewritten.
TEST_F(OffsetTables, FieldsShownRoundedAndLeftAloneKeepTheirValues) {
  const char *before = "MEMORY D05= 4.9875,0.0012\nMEMORY G56= (-312.4567,0.0004,-450.0012)\n";
  ASSERT_TRUE(WriteWholeFile("test.ctl", before));
  ReadControllerFile();
  gOffsetMemoryType = 3;
  ToolOffsetEdit tool;
  ASSERT_EQ(BeginToolOffsetEdit(&tool, 0), 1);
  // What the window reads back from "    4.988" and "    0.001".
  StoreToolOffsetRow(&tool, 5, 4.988, 0.001);
  StoreToolOffsetRow(&tool, 6, 0, 0);
  EXPECT_EQ(FinishToolOffsetEdit(&tool), 0);
  EXPECT_EQ(gDOffsetGeom[5], 4.9875f);
  EXPECT_EQ(gDOffsetWear[5], 0.0012f);

  WorkCoordinateEdit work;
  ASSERT_EQ(BeginWorkCoordinateEdit(&work), 1);
  // "  -312.457", "     0.000", "  -450.001".
  StoreWorkCoordinate(&work, 3, 0, -312.457);
  StoreWorkCoordinate(&work, 3, 1, 0.0);
  StoreWorkCoordinate(&work, 3, 2, -450.001);
  EXPECT_EQ(FinishWorkCoordinateEdit(&work), 0);
  EXPECT_EQ(gWorkOffsets[3][0], -312.4567);
  EXPECT_EQ(gWorkOffsets[3][1], 0.0004);
  EXPECT_EQ(gWorkOffsets[3][2], -450.0012);
  EXPECT_EQ(ReadWholeFile("test.ctl"), before);

  // A value typed over the shown one is taken as typed.
  ASSERT_EQ(BeginToolOffsetEdit(&tool, 0), 1);
  StoreToolOffsetRow(&tool, 5, 4.99, 0.001);
  EXPECT_EQ(FinishToolOffsetEdit(&tool), 1);
  EXPECT_EQ(gDOffsetGeom[5], 4.99f);
  EXPECT_EQ(gDOffsetWear[5], 0.0012f);
}

TEST_F(OffsetTables, AChangeWithoutAControllerFileIsKeptInMemoryAndReported) {
  gDOffsetGeom[5] = 1.0f;
  ToolOffsetEdit edit;
  ASSERT_EQ(BeginToolOffsetEdit(&edit, 0), 1);
  StoreToolOffsetRow(&edit, 5, 4.0, 0);
  EXPECT_EQ(FinishToolOffsetEdit(&edit), 0);
  EXPECT_EQ(gDOffsetGeom[5], 4.0f);
  EXPECT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_FALSE(FileExists("test.ctl"));
}

}  // namespace
