// DMF saves onto a full disk (/dev/full): the failure is reported whether it
// shows in a write or only when the buffered bytes are flushed at the close.
#include "dmf_test_support.h"

class DmfFullDisk : public DmfTest {};

TEST_F(DmfFullDisk, SaveReportsTheFailure) {
  struct Case {
    const char *name;
    int n;  // n x n nodes
  } cases[] = {{"flushed at the close", 3}, {"in a write", 200}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    ASSERT_EQ(MakeBlock(c.n, c.n, 1.0, 5.0, 0.0), 1);
    gHeights[0] = 4.0f;
    gWorkState = WORK_STATE_MODIFIED;
    EXPECT_EQ(SaveDmfFile("/dev/full"), 0);
    EXPECT_EQ(gDmfFile, nullptr);
  }
}

TEST_F(DmfFullDisk, RetryingWritersGiveUpWhenNothingIsWritten) {
  FILE *f = OpenStream("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  setvbuf(f, nullptr, _IONBF, 0);
  static int32_t words[5000];
  static char bytes[5000];
  EXPECT_EQ(WriteDwordsRetrying(words, 5000, f), 0);
  EXPECT_EQ(WriteBytesRetrying(bytes, 5000, f), 0);
  EXPECT_EQ(WriteBytesRetrying(bytes, 0, f), 1);
  fclose(f);
}
