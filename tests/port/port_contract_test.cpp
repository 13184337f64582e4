// The seam's contract: both implementations (Win32 under Wine, POSIX natively)
// must pass these.
#include "port/port.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string>

#include "test_support.h"

class PortFiles : public ScratchFolderTest {};

TEST_F(PortFiles, CreateStatRenameRemove) {
  std::string a = Path("a.txt"), b = Path("b.txt");
  EXPECT_FALSE(FileExists(a.c_str()));
  ASSERT_TRUE(WriteWholeFile(a, "hello"));
  EXPECT_TRUE(FileExists(a.c_str()));
  int64_t t = 0;
  ASSERT_EQ(GetFileWriteTime(a.c_str(), &t), 1);
  // Some time after 2000-01-01 in 100 ns units since 1601.
  EXPECT_GT(t, 125911584000000000LL);
  EXPECT_EQ(GetFileWriteTime(Path("none").c_str(), &t), 0);
  uint64_t size = 7;
  ASSERT_EQ(GetFileSize64(a.c_str(), &size), 1);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(GetFileSize64(Path("none").c_str(), &size), 0);
  EXPECT_EQ(GetFileSize64(folder_.c_str(), &size), 0);  // a folder has no file size
  EXPECT_EQ(IsFolder(folder_.c_str()), 1);
  EXPECT_EQ(IsFolder(a.c_str()), 0);
  EXPECT_EQ(IsFolder(Path("none").c_str()), 0);

  ASSERT_TRUE(WriteWholeFile(b, "other"));
  EXPECT_EQ(RenameFile(a.c_str(), b.c_str()), 0);  // target exists
  ASSERT_EQ(RemoveFile(b.c_str()), 1);
  ASSERT_EQ(RenameFile(a.c_str(), b.c_str()), 1);
  EXPECT_FALSE(FileExists(a.c_str()));
  EXPECT_EQ(ReadWholeFile(b), "hello");
  EXPECT_EQ(RemoveFile(a.c_str()), 0);
}

TEST_F(PortFiles, FoldersAndFullPaths) {
  char cwd[1024];
  ASSERT_EQ(GetCurrentFolder(cwd, sizeof cwd), 1);
  EXPECT_EQ(std::string(cwd), folder_);
  char small[3];
  EXPECT_EQ(GetCurrentFolder(small, sizeof small), 0);

  char full[1024];
  ASSERT_EQ(MakeFullPath("x\\..\\y.txt", full, sizeof full), 1);
  EXPECT_EQ(std::string(full), folder_ + "\\y.txt");
  EXPECT_EQ(MakeFullPath("y.txt", small, sizeof small), 0);

  MakeFolder(Path("Sub"));
  ASSERT_EQ(SetCurrentFolder("Sub"), 1);
  ASSERT_EQ(GetCurrentFolder(cwd, sizeof cwd), 1);
  EXPECT_EQ(std::string(cwd), folder_ + "\\Sub");
  EXPECT_EQ(SetCurrentFolder("NoSuchFolder"), 0);

  char program[1024];
  ASSERT_EQ(GetProgramPath(program, sizeof program), 1);
  EXPECT_TRUE(FileExists(program));
}

TEST_F(PortFiles, CreateFolderMakesOneLevel) {
  EXPECT_EQ(CreateFolder("Made"), 1);
  EXPECT_TRUE(FileExists(Path("Made").c_str()));
  EXPECT_EQ(CreateFolder("Made"), 0);  // already there
  EXPECT_EQ(CreateFolder("Missing\\Child"), 0);
  EXPECT_FALSE(FileExists(Path("Missing").c_str()));
  EXPECT_TRUE(WriteWholeFile(Path("Made\\a.txt"), "x"));
}

TEST_F(PortFiles, ListedNameKeepsStoredCase) {
  ASSERT_TRUE(WriteWholeFile(Path("MixedCase.Txt"), "x"));
  char name[64];
  ASSERT_EQ(FindListedName(Path("mixedcase.txt").c_str(), name, sizeof name), 1);
  EXPECT_STREQ(name, "MixedCase.Txt");
  char small[4];
  EXPECT_EQ(FindListedName(Path("MixedCase.Txt").c_str(), small, sizeof small), 0);
  EXPECT_EQ(FindListedName(Path("absent").c_str(), name, sizeof name), 0);
}

TEST_F(PortFiles, WriteRefusedByTheStreamIsNotALackOfResources) {
  std::string a = Path("a.txt");
  ASSERT_TRUE(WriteWholeFile(a, "x"));
  FILE *f = OpenStream(a.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fwrite("abcd", 1, 4, f), 0u);
  EXPECT_EQ(IsLastErrorNoSystemResources(), 0);
  fclose(f);
}

TEST_F(PortFiles, OpenStreamFaultInjection) {
  std::string a = Path("a.txt");
  ASSERT_TRUE(WriteWholeFile(a, "x"));
  SetOpenStreamFault(1, 0);  // the second open fails, once
  FILE *f = OpenStream(a.c_str(), "r");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(OpenStream(a.c_str(), "r"), nullptr);
  f = OpenStream(a.c_str(), "r");
  ASSERT_NE(f, nullptr);
  fclose(f);

  SetOpenStreamFault(0, 1);  // from now on
  EXPECT_EQ(OpenStream(a.c_str(), "r"), nullptr);
  EXPECT_EQ(OpenStream(a.c_str(), "r"), nullptr);
  SetOpenStreamFault(-1, 0);
  f = OpenStream(a.c_str(), "r");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

// The temporary folder as the platform names it: TMP on Windows, TMPDIR on
// POSIX.
static void SetTempFolder(const char *folder) {
#ifdef _WIN32
  SetEnvironmentVariableA("TMP", folder);
#else
  if (folder)
    setenv("TMPDIR", folder, 1);
  else
    unsetenv("TMPDIR");
#endif
}

TEST_F(PortFiles, TempFilesAreNewAndUniqueInTheTemporaryFolder) {
  MakeFolder(Path("temp"));
  SetTempFolder(Path("temp").c_str());
  char a[260], b[260];
  ASSERT_EQ(CreateTempFile(a, sizeof a), 1);
  ASSERT_EQ(CreateTempFile(b, sizeof b), 1);
  SetTempFolder(nullptr);
  EXPECT_STRNE(a, b);
  std::string prefix = Path("temp") + "\\";
  EXPECT_EQ(std::string(a).compare(0, prefix.size(), prefix), 0) << a;
  EXPECT_EQ(std::string(b).compare(0, prefix.size(), prefix), 0) << b;
  // Both made at once, empty, and the caller's to write and remove.
  EXPECT_TRUE(FileExists(a));
  EXPECT_EQ(ReadWholeFile(b), "");
  EXPECT_TRUE(WriteWholeFile(a, "x"));
  EXPECT_EQ(RemoveFile(a), 1);
  EXPECT_EQ(RemoveFile(b), 1);
  // A path that does not fit: nothing made.
  SetTempFolder(Path("temp").c_str());
  char small[8];
  EXPECT_EQ(CreateTempFile(small, sizeof small), 0);
  SetTempFolder(nullptr);
}

TEST(PortCompression, MissingLibraryIsNoApi) {
  // Natively there is never one; on Windows this file does not exist.
  SetCompressionLibraryForTest("no such library.dll");
  EXPECT_EQ(ProbeCompressionApi(), 0);
  EXPECT_EQ(OpenCompressionApi(1), nullptr);
  EXPECT_EQ(OpenCompressionApi(0), nullptr);
  SetCompressionLibraryForTest(nullptr);
  void *output = &output;
  size_t size = 5;
  EXPECT_EQ(RunCompressionApi(nullptr, "abc", 3, &output, &size), 0);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(size, 0u);
  CloseCompressionApi(nullptr);
}

TEST(PortText, ShiftJisLeadBytes) {
  // Under Wine the tests run with the Japanese code page (LANG=ja_JP.UTF-8).
  struct Case {
    unsigned char byte;
    int lead;
  } cases[] = {{0x41, 0}, {0x5C, 0}, {0x80, 0}, {0x81, 1}, {0x95, 1}, {0x9F, 1},
               {0xA0, 0}, {0xB1, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}};
  for (const Case &c : cases) EXPECT_EQ(IsLeadByte(c.byte), c.lead) << (int)c.byte;
}

TEST(PortMessageBox, RecordsAndAnswersFromQueue) {
  ClearRecordedMessageBoxes();
  EXPECT_EQ(ShowMessageBox("PAXLOM2000", "File not found", MSGBOX_OK), MSGBOX_ANSWER_OK);
  EXPECT_EQ(ShowMessageBox("Question", "Save?", MSGBOX_YESNO | MSGBOX_ICON_QUESTION), MSGBOX_ANSWER_NO);
  QueueMessageBoxAnswer(MSGBOX_ANSWER_YES);
  EXPECT_EQ(ShowMessageBox("Question", "Again?", MSGBOX_YESNO), MSGBOX_ANSWER_YES);
  ASSERT_EQ(CountRecordedMessageBoxes(), 3);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "File not found");
  EXPECT_EQ(GetRecordedMessageBox(1)->flags, (unsigned)(MSGBOX_YESNO | MSGBOX_ICON_QUESTION));
  EXPECT_EQ(GetRecordedMessageBox(3), nullptr);
  ClearRecordedMessageBoxes();
}

TEST(PortClock, TicksAdvanceWithSleep) {
  uint32_t t0 = GetTickMilliseconds();
  SleepMilliseconds(30);
  uint32_t dt = GetTickMilliseconds() - t0;
  EXPECT_GE(dt, 20u);
  EXPECT_GE(CountProcessors(), 1);
  LocalClock c;
  GetLocalClock(&c);
  EXPECT_GE(c.year, 2000);
  EXPECT_TRUE(c.month >= 1 && c.month <= 12);
  EXPECT_TRUE(c.second >= 0 && c.second <= 60);
}

TEST(PortSharedMemory, TwoMappingsSeeEachOther) {
  size_t size = 4096;
  int created = 0;
  SharedMemory *a = OpenSharedMemory("paxlom_contract_test", &size, &created);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_GE(size, 4096u);
  size_t size2 = 64;
  int created2 = 1;
  SharedMemory *b = OpenSharedMemory("paxlom_contract_test", &size2, &created2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(created2, 0);
  EXPECT_GE(size2, 4096u);  // the creator's size
  unsigned char *pa = (unsigned char *)GetSharedMemoryData(a);
  unsigned char *pb = (unsigned char *)GetSharedMemoryData(b);
  EXPECT_EQ(pa[100], 0);
  pa[100] = 42;
  EXPECT_EQ(pb[100], 42);
  pb[4095] = 7;
  EXPECT_EQ(pa[4095], 7);
  CloseSharedMemory(b);
  CloseSharedMemory(a);
}

TEST(PortNotify, RecordedWhileMessageBoxesAreRecorded) {
  ClearRecordedNotifications();
  EXPECT_EQ(OpenWithShell(""), 0);  // nothing to open
  EXPECT_EQ(OpenWithShell("interference.txt"), 1);
  PlaySystemSound("SystemHand");
  EXPECT_EQ(CountRecordedShellOpens(), 1);
  EXPECT_STREQ(GetLastShellOpenPath(), "interference.txt");
  EXPECT_EQ(CountRecordedSystemSounds(), 1);
  ClearRecordedNotifications();
  EXPECT_EQ(CountRecordedShellOpens(), 0);
}
