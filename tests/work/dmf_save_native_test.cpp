// The retrying writers of the DMF save on a full disk (/dev/full): a write
// that stores nothing ends them. Saves that fail part way are tested in
// dmf_test.cpp through the seam's write faults, in both builds.
#include "dmf_test_support.h"

TEST(DmfFullDisk, RetryingWritersGiveUpWhenNothingIsWritten) {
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
