// The TeraPad close command by the age of the program file (natively, where
// a test can set a file's time).
#include <gtest/gtest.h>

#include <utime.h>

#include <string>

#include "app/editor_link.h"
#include "test_support.h"

namespace {

class TeraPadAgeTest : public ScratchFolderTest {};

TEST_F(TeraPadAgeTest, OldTeraPadClosesWithCommand42) {
  ASSERT_TRUE(WriteWholeFile(Path("TeraPad.exe"), "MZ"));
  struct Case {
    long long unixTime;
    int32_t command;
  } cases[] = {
      {1672531199, 42},  // 2022-12-31 23:59:59 UTC
      {1672531200, 31},  // 2023-01-01 00:00:00 UTC
      {1700000000, 31},
  };
  for (const Case &c : cases) {
    struct utimbuf times = {(time_t)c.unixTime, (time_t)c.unixTime};
    ASSERT_EQ(utime("TeraPad.exe", &times), 0);  // the scratch folder is the current one
    EXPECT_EQ(GetTeraPadCloseCommand(Path("TeraPad.exe").c_str()), c.command) << c.unixTime;
  }
  EXPECT_EQ(GetTeraPadCloseCommand(Path("missing\\TeraPad.exe").c_str()), 31);
}

}  // namespace
