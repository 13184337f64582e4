// Whole-file saves of the seam, in both builds (Win32 under Wine, POSIX
// natively): a save replaces its target only when complete, and every
// failure, injected or real, leaves the old target byte for byte and no
// temporary behind.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "port/port.h"
#include "test_support.h"

namespace {

class PortSaves : public ScratchFolderTest {
 protected:
  void TearDown() override {
    SetWriteFault(-1, 0);
    ScratchFolderTest::TearDown();
  }
  // Writes text through a save stream in pieces of 3 bytes; 1 saved.
  int SaveText(const std::string &target, const std::string &text) {
    FILE *f = OpenSaveStream(target.c_str(), "wb");
    if (!f) return 0;
    for (size_t at = 0; at < text.size(); at += 3) {
      size_t n = std::min<size_t>(3, text.size() - at);
      if (WriteStream(text.data() + at, 1, n, f) != n) {
        DiscardSaveStream(f);
        return 0;
      }
    }
    return CloseSaveStream(f);
  }
  std::vector<std::string> Names() { return ListFolder(folder_); }
};

TEST_F(PortSaves, SaveReplacesTheTargetAndLeavesNothingElse) {
  ASSERT_TRUE(WriteWholeFile(Path("out.txt"), "old contents"));
  EXPECT_EQ(SaveText(Path("out.txt"), "new"), 1);
  EXPECT_EQ(ReadWholeFile(Path("out.txt")), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.txt"});
  // A bare name saves in the current folder; a new target is created.
  EXPECT_EQ(SaveText("fresh.txt", "abcdefg"), 1);
  EXPECT_EQ(ReadWholeFile(Path("fresh.txt")), "abcdefg");
  EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "out.txt"}));
}

TEST_F(PortSaves, TheTemporaryLiesInTheTargetsFolder) {
  MakeFolder(Path("sub"));
  std::string target = Path("sub\\w.dmf");
  FILE *f = OpenSaveStream(target.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // While the save is open the target does not exist yet; its temporary
  // waits beside it (a rename never crosses a volume).
  EXPECT_FALSE(FileExists(target.c_str()));
  std::vector<std::string> during = ListFolder(Path("sub"));
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].compare(0, 3, "pax"), 0) << during[0];
  EXPECT_EQ(WriteStream("xy", 1, 2, f), 2u);
  EXPECT_EQ(CloseSaveStream(f), 1);
  EXPECT_EQ(ListFolder(Path("sub")), std::vector<std::string>{"w.dmf"});
  EXPECT_EQ(ReadWholeFile(target), "xy");
}

TEST_F(PortSaves, EveryInjectedWriteFailureKeepsTheOldFile) {
  // 10 bytes in writes of 3, 3, 3 and 1, then the commit: failing the write
  // or commit of each position once or for good.
  const std::string old = std::string("OLD\0FILE\xff\x01", 10);
  const std::string text = "0123456789";
  for (int persistent = 0; persistent <= 1; persistent++) {
    for (int at = 0; at <= 4; at++) {
      SCOPED_TRACE(testing::Message() << "fault at write " << at << (persistent ? " for good" : " once"));
      ASSERT_TRUE(WriteWholeFile(Path("keep.bin"), old));
      SetWriteFault(at, persistent);
      int saved = SaveText(Path("keep.bin"), text);
      SetWriteFault(-1, 0);
      EXPECT_EQ(saved, 0);
      EXPECT_EQ(ReadWholeFile(Path("keep.bin")), old);
      EXPECT_EQ(Names(), std::vector<std::string>{"keep.bin"});
    }
  }
  // Past the last write and the commit nothing fails.
  SetWriteFault(5, 1);
  EXPECT_EQ(SaveText(Path("keep.bin"), text), 1);
  EXPECT_EQ(ReadWholeFile(Path("keep.bin")), text);
}

TEST_F(PortSaves, AShortWriteStoresHalfAndThenWritesGoOn) {
  FILE *f = OpenSaveStream(Path("s.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  SetWriteFault(0, 0);
  EXPECT_EQ(WriteStream("abcdef", 1, 6, f), 3u);
  EXPECT_EQ(WriteStream("def", 1, 3, f), 3u);
  EXPECT_EQ(CloseSaveStream(f), 1);
  EXPECT_EQ(ReadWholeFile(Path("s.txt")), "abcdef");
}

TEST_F(PortSaves, AFailedReplaceKeepsTheTarget) {
  // A folder of the target's name cannot be replaced by a file on either
  // side.
  MakeFolder(Path("taken"));
  ASSERT_TRUE(WriteWholeFile(Path("taken\\inside.txt"), "x"));
  EXPECT_EQ(SaveText(Path("taken"), "abc"), 0);
  EXPECT_EQ(ReadWholeFile(Path("taken\\inside.txt")), "x");
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
  // A target in a missing folder has nowhere to put its temporary.
  EXPECT_EQ(OpenSaveStream(Path("missing\\a.txt").c_str(), "wb"), nullptr);
  EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

// Jobs started together in one folder save reports of the same fixed name:
// every save goes through, and the report left is one of them whole.
TEST_F(PortSaves, SavesOfOneTargetAtOnceAllGoThrough) {
  const int kWriters = 4, kSaves = 60;
  const std::string target = Path("verify.txt");
  int failed[kWriters] = {};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; w++)
    writers.emplace_back([&, w] {
      const std::string text = "Verification report of job " + std::to_string(w) + "\r\n";
      for (int i = 0; i < kSaves; i++) {
        char temporary[260];
        if (!BeginFileSave(target.c_str(), 0, temporary, sizeof temporary)) {
          failed[w]++;
          continue;
        }
        FILE *f = OpenStream(temporary, "wb");
        bool written = f && fwrite(text.data(), 1, text.size(), f) == text.size();
        if (f) written = fclose(f) == 0 && written;
        if (!written || !CommitFileSave(temporary, target.c_str())) failed[w]++;
      }
    });
  for (std::thread &t : writers) t.join();
  for (int w = 0; w < kWriters; w++) EXPECT_EQ(failed[w], 0) << "writer " << w;
  std::string left = ReadWholeFile(target);
  EXPECT_EQ(left.substr(0, 27), "Verification report of job ");
  EXPECT_EQ(left.size(), 30u) << left;
  EXPECT_EQ(Names(), std::vector<std::string>{"verify.txt"});
}

TEST_F(PortSaves, AReadOnlyTargetIsNotReplaced) {
  // Windows refuses to replace a read-only file; Wine and POSIX would
  // rename over it and drop its protection (also for root, who may write
  // anything).
  ASSERT_TRUE(WriteWholeFile(Path("locked.ini"), "[Save]\r\nDISPLAY=0\r\n"));
  SetReadOnly(Path("locked.ini"), true);
  EXPECT_EQ(SaveText(Path("locked.ini"), "[Save]\r\nDISPLAY=1\r\n"), 0);
  char temporary[260];
  EXPECT_EQ(BeginFileSave(Path("locked.ini").c_str(), 1, temporary, sizeof temporary), 1);
  EXPECT_EQ(CommitFileSave(temporary, Path("locked.ini").c_str()), 0);
  SetReadOnly(Path("locked.ini"), false);
  EXPECT_EQ(ReadWholeFile(Path("locked.ini")), "[Save]\r\nDISPLAY=0\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"locked.ini"});
  // Once writable again it is saved.
  EXPECT_EQ(SaveText(Path("locked.ini"), "x"), 1);
  EXPECT_EQ(ReadWholeFile(Path("locked.ini")), "x");
}

TEST_F(PortSaves, DiscardAndOpenFaultsLeaveNoTrace) {
  ASSERT_TRUE(WriteWholeFile(Path("d.txt"), "keep"));
  FILE *f = OpenSaveStream(Path("d.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("half", f);
  DiscardSaveStream(f);
  EXPECT_EQ(ReadWholeFile(Path("d.txt")), "keep");
  EXPECT_EQ(Names(), std::vector<std::string>{"d.txt"});

  SetOpenStreamFault(0, 0);
  EXPECT_EQ(OpenSaveStream(Path("d.txt").c_str(), "w"), nullptr);
  char temporary[260];
  SetOpenStreamFault(0, 0);
  EXPECT_EQ(BeginFileSave(Path("d.txt").c_str(), 1, temporary, sizeof temporary), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"d.txt"});
  // Null and streams of other opens are taken.
  EXPECT_EQ(CloseSaveStream(nullptr), 0);
  DiscardSaveStream(nullptr);
  FILE *plain = OpenStream(Path("plain.txt").c_str(), "w");
  ASSERT_NE(plain, nullptr);
  fputs("p", plain);
  EXPECT_EQ(CloseSaveStream(plain), 1);
  EXPECT_EQ(ReadWholeFile(Path("plain.txt")), "p");
}

TEST_F(PortSaves, AFileSaveCanStartFromTheTargetsContents) {
  ASSERT_TRUE(WriteWholeFile(Path("s.ini"), "[A]\r\nK=1\r\n"));
  char copy[260];
  ASSERT_EQ(BeginFileSave(Path("s.ini").c_str(), 1, copy, sizeof copy), 1);
  EXPECT_EQ(ReadWholeFile(copy), "[A]\r\nK=1\r\n");
  ASSERT_EQ(WriteIniString("A", "K", "2", copy), 1);
  // Until the commit the old file stands.
  EXPECT_EQ(ReadWholeFile(Path("s.ini")), "[A]\r\nK=1\r\n");
  ASSERT_EQ(CommitFileSave(copy, Path("s.ini").c_str()), 1);
  char value[16];
  ReadIniString("A", "K", "", value, sizeof value, Path("s.ini").c_str());
  EXPECT_STREQ(value, "2");
  EXPECT_EQ(Names(), std::vector<std::string>{"s.ini"});

  // Without a target the copy starts empty; a copy given up leaves nothing.
  ASSERT_EQ(BeginFileSave(Path("new.ini").c_str(), 1, copy, sizeof copy), 1);
  EXPECT_EQ(ReadWholeFile(copy), "");
  DiscardFileSave(copy);
  // A failed copy of the target is no save at all.
  SetWriteFault(0, 1);
  EXPECT_EQ(BeginFileSave(Path("s.ini").c_str(), 1, copy, sizeof copy), 0);
  SetWriteFault(-1, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"s.ini"});
}

#ifdef _WIN32
// A target that is there but does not open for reading (another program
// holds it and lets others only delete it) has contents all the same: a
// save that keeps them cannot start from an empty copy, which its replace
// would put in the target's place.
TEST_F(PortSaves, ATargetThatCannotBeReadIsNotStartedAfresh) {
  ASSERT_TRUE(WriteWholeFile(Path("held.ini"), "[A]\r\nK=1\r\n"));
  HANDLE held = CreateFileA(Path("held.ini").c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  char copy[260];
  EXPECT_EQ(BeginFileSave(Path("held.ini").c_str(), 1, copy, sizeof copy), 0);
  CloseHandle(held);
  EXPECT_EQ(ReadWholeFile(Path("held.ini")), "[A]\r\nK=1\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"held.ini"});
}

// A folder longer than a temporary's name may sit in (MAX_PATH - 14):
// Windows refuses the name, and Wine made a file of a garbled name there.
TEST_F(PortSaves, AFolderTooLongForATemporaryTakesNoFile) {
  std::string folder = folder_;
  while (folder.size() < 248) {
    folder += "\\" + std::string(std::min<size_t>(20, 247 - folder.size()), 'd');
    MakeFolder(folder);
  }
  ASSERT_EQ(folder.size(), 248u);
  ASSERT_TRUE(IsFolder(folder.c_str()));
  EXPECT_EQ(SaveText(folder + "\\a.txt", "abc"), 0);
  EXPECT_EQ(ListFolder(folder), std::vector<std::string>{});
}
#endif

TEST_F(PortSaves, AnInjectedFullDiskIsNotALackOfResources) {
  FILE *f = OpenSaveStream(Path("r.bin").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  SetWriteFault(0, 1);
  EXPECT_EQ(WriteStream("abcd", 1, 4, f), 0u);
  EXPECT_EQ(IsLastErrorNoSystemResources(), 0);
  EXPECT_EQ(CloseSaveStream(f), 0);
  EXPECT_EQ(IsLastErrorNoSystemResources(), 0);
  EXPECT_FALSE(FileExists(Path("r.bin").c_str()));
}

}  // namespace
