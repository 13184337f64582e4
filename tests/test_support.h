// Helpers shared by the test programs: a scratch folder per test, paths to
// the fixtures in tests/data, whole-file reads, and the environment that
// keeps message boxes from ever being shown.
#ifndef PAXLOM_TESTS_TEST_SUPPORT_H
#define PAXLOM_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "port/port.h"

class PaxlomTestEnvironment : public testing::Environment {
 public:
  void SetUp() override { SetMessageBoxRecording(1); }
};

// A fixture file's path, in the form the build's file functions take.
inline std::string TestDataPath(const std::string &name) {
  std::string p = std::string(PAXLOM_TEST_DATA) + "/" + name;
  for (char &c : p)
    if (c == '/') c = '\\';
  return p;
}

inline std::string ReadWholeFile(const std::string &path, const char *mode = "rb") {
  std::string out;
  if (FILE *f = OpenStream(path.c_str(), mode)) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
  }
  return out;
}

inline bool WriteWholeFile(const std::string &path, const std::string &text) {
  FILE *f = OpenStream(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

// Runs each test in a fresh scratch folder below the test run folder and
// returns to the old folder afterwards.
class ScratchFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetCurrentFolder(oldFolder_, sizeof oldFolder_));
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("scratch_") + info->test_suite_name() + "_" + info->name();
    for (char &c : name)
      if (c == '/') c = '_';
    folder_ = std::string(oldFolder_) + "\\" + name;
    RemoveTree(folder_);
    MakeFolder(folder_);
    ASSERT_TRUE(SetCurrentFolder(folder_.c_str()));
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    SetCurrentFolder(oldFolder_);
    SetOpenStreamFault(-1, 0);
    SetWriteFault(-1, 0);
  }
  std::string Path(const std::string &name) const { return folder_ + "\\" + name; }
  static void MakeFolder(const std::string &path);
  static void RemoveTree(const std::string &path);
  // The read-only attribute as the platform keeps it (Wine maps it to the
  // file's write permission bits).
  static void SetReadOnly(const std::string &path, bool readOnly);
  // The names in a folder (not "." and ".."), sorted.
  static std::vector<std::string> ListFolder(const std::string &path);

  char oldFolder_[1024];
  std::string folder_;
};

#endif
