// An output that runs out of room while it is written (the full device of
// POSIX systems): the close tells it and the file counts as not written.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "nc/nc_output.h"
#include "test_support.h"

namespace {

TEST(RunOutputFile, WriteThatDoesNotReachTheFileIsTold) {
  FILE *f = fopen("/dev/full", "w");
  ASSERT_NE(f, nullptr);
  ClearRecordedMessageBoxes();
  fputs("G01X1000F300\n", f);
  EXPECT_EQ(FinishRunOutput(f, "/dev/full"), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  // The message in the text: a caption is cut to the width of the text.
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "出力ファイルを最後まで書き込めませんでした\n/dev/full");
  ClearRecordedMessageBoxes();
}

}  // namespace
