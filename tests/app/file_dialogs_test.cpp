// The open dialog's filters, titles and OK texts, and what a choice or a
// cancel leaves: the path, the folder and the remembered filter index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/file_dialogs.h"
#include "app/pending_settings.h"
#include "work/model_load.h"  // gLoadMerge

namespace {

// The NUL-separated entries of a filter.
std::vector<std::string> Entries(const char *filter, size_t length) {
  std::vector<std::string> out;
  for (size_t at = 0; at < length; at += out.back().size() + 1) out.push_back(filter + at);
  return out;
}

int gAnswerIndex = 0;
std::string gAnswerPath;
int Answer(int, char *path, size_t capacity, int *filterIndex) {
  if (gAnswerPath.empty()) return 0;
  snprintf(path, capacity, "%s", gAnswerPath.c_str());
  *filterIndex = gAnswerIndex;
  return 1;
}

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetFileDialogState();
    ResetCommandLineState();
    gLoadMerge = 0;
    gEnglishUi = 0;
    SetOpenFileResponder(Answer);
  }
  void TearDown() override {
    SetOpenFileResponder(nullptr);
    gEnglishUi = 0;
    gLoadMerge = 0;
    ResetFileDialogState();
  }
};

TEST_F(FileDialogTest, WorkFilterListsItsThreeTypesInTheUsersLanguage) {
  char filter[512];
  size_t n = BuildOpenFileFilter(OPEN_KIND_WORK, filter, sizeof filter);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(filter[n], 0);
  EXPECT_EQ(filter[n + 1], 0);
  std::vector<std::string> japanese = Entries(filter, n);
  ASSERT_EQ(japanese.size(), 6u);
  EXPECT_EQ(japanese[0], "DMFﾌｧｲﾙ(*.DMF)");
  EXPECT_EQ(japanese[4], "形状ﾌｧｲﾙ(*.DMF;*.STL)");
  gEnglishUi = 1;
  n = BuildOpenFileFilter(OPEN_KIND_BASIC_MODEL, filter, sizeof filter);
  std::vector<std::string> english = Entries(filter, n);
  ASSERT_EQ(english.size(), 6u);
  EXPECT_EQ(english[2], "STL Format(*.STL)");
  EXPECT_EQ(english[3], "*.STL");
  EXPECT_STREQ(GetOpenFileTitle(OPEN_KIND_BASIC_MODEL), "Basis Model");
  EXPECT_EQ(GetOpenFileTitle(OPEN_KIND_OUTPUT_NC), nullptr);
  EXPECT_EQ(BuildOpenFileFilter(OPEN_KIND_COUNT, filter, sizeof filter), 0u);
  EXPECT_EQ(BuildOpenFileFilter(OPEN_KIND_WORK, filter, 20), 0u);  // does not fit
}

TEST_F(FileDialogTest, OkButtonNamesTheFirstPurposeSet) {
  EXPECT_EQ(GetFileDialogOkText(), nullptr);
  gLoadMerge = 1;
  EXPECT_STREQ(GetFileDialogOkText(), "これをマージ");
  gLoadBasicModel = 1;
  EXPECT_STREQ(GetFileDialogOkText(), "これを基準に");
  gLoadReverse = 1;
  EXPECT_STREQ(GetFileDialogOkText(), "これを反転");
  gLoadTilt = 1;
  gEnglishUi = 1;
  EXPECT_STREQ(GetFileDialogOkText(), "&GO");
}

TEST_F(FileDialogTest, ChoiceLeavesPathFolderAndIndexAndCancelLeavesThemAlone) {
  char folder[FILE_DIALOG_PATH_SIZE] = "C:\\old";
  char path[FILE_DIALOG_PATH_SIZE] = "C:\\old\\was.dmf";
  gAnswerPath.clear();
  EXPECT_EQ(ShowOpenFileDialog(nullptr, OPEN_KIND_WORK, folder, path), 0);
  EXPECT_STREQ(folder, "C:\\old");
  EXPECT_STREQ(path, "C:\\old\\was.dmf");
  EXPECT_EQ(gOpenFilterIndex[OPEN_KIND_WORK], 1);
  gAnswerPath = "D:\\shop\\parts\\a.stl";
  gAnswerIndex = 2;
  EXPECT_EQ(ShowOpenFileDialog(nullptr, OPEN_KIND_WORK, folder, path), 1);
  EXPECT_STREQ(path, "D:\\shop\\parts\\a.stl");
  EXPECT_STREQ(folder, "D:\\shop\\parts");
  EXPECT_EQ(gOpenFilterIndex[OPEN_KIND_WORK], 2);
  EXPECT_EQ(gLoadFormat, 2);
  // Another kind keeps its own index and leaves the load format.
  gAnswerIndex = 1;
  gAnswerPath = "D:\\shop\\m.mtl";
  EXPECT_EQ(ShowOpenFileDialog(nullptr, OPEN_KIND_MACHINE, folder, path), 1);
  EXPECT_EQ(gOpenFilterIndex[OPEN_KIND_WORK], 2);
  EXPECT_EQ(gLoadFormat, 2);
}

}  // namespace
