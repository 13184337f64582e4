// Allocation of the tool table arrays.
#include "defs/tool_table.h"

#include <cstring>

#include "test_support.h"

class ToolTable : public testing::Test {
 protected:
  void SetUp() override { ResetToolTableState(); }
  void TearDown() override { ResetToolTableState(); }
};

TEST_F(ToolTable, SizedByMaxMagazinePlusOne) {
  gMaxMagazine = 30;
  ASSERT_EQ(AllocateToolTables(), 1);
  EXPECT_FALSE(IsToolNumberInTable(0));
  EXPECT_TRUE(IsToolNumberInTable(1));
  EXPECT_TRUE(IsToolNumberInTable(30));
  EXPECT_FALSE(IsToolNumberInTable(31));
  // Entry 0 and every tool start without a definition.
  for (int i = 0; i <= 30; i++) {
    EXPECT_EQ(gToolRecords[i].defined, 0);
    EXPECT_EQ(gToolRecords[i].name, nullptr);
  }
  // All 31 entries of every array are usable (the sanitizer build checks the bounds).
  gToolFlags[30] = 1;
  gToolShifts[30] = 1.5f;
  gToolPens[30] = 7;
  gToolArbors[30].stepCount = 10;
  gToolLimits[30].values[3] = 1;
  gToolOptFeeds[30].limits[3][18] = 1;
  gToolLengths[30].shankDiameter = 10;
}

TEST_F(ToolTable, FreeReleasesNamesAndReallocates) {
  gMaxMagazine = 5;
  ASSERT_EQ(AllocateToolTables(), 1);
  gToolRecords[5].name = strdup("T5");
  gToolRecords[0].name = strdup("T0");
  // A later change of the setting must not make the release walk past the arrays.
  gMaxMagazine = 50;
  FreeToolTables();
  EXPECT_EQ(gToolRecords, nullptr);
  EXPECT_FALSE(IsToolNumberInTable(1));
  ASSERT_EQ(AllocateToolTables(), 1);
  EXPECT_TRUE(IsToolNumberInTable(50));
}

TEST_F(ToolTable, RefusesEmptyMagazine) {
  gMaxMagazine = 0;
  EXPECT_EQ(AllocateToolTables(), 0);
  EXPECT_EQ(gToolRecords, nullptr);
}

TEST_F(ToolTable, InitialValues) {
  EXPECT_EQ(gMaxMagazine, 200);
  EXPECT_EQ(gMaxToolUsed, 11);
  EXPECT_EQ(gInitialToolNo, 1);
  EXPECT_EQ(gCurrentToolNo, 1);
}
