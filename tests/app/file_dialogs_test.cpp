// The open and save dialogs' filters, titles and OK texts, and what a
// choice or a cancel leaves: the path, the folder and the remembered filter
// index (and the save format).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/file_dialogs.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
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

int gSaveAnswerKind = 0;
std::string gSaveProposed;
int AnswerSave(int kind, char *path, size_t capacity, int *filterIndex) {
  gSaveAnswerKind = kind;
  gSaveProposed = path;
  return Answer(kind, path, capacity, filterIndex);
}

// Stands in for a loaded library: the filters look only at whether a slot
// holds one.
LibraryModule *FakeModule() {
  static char byte;
  return reinterpret_cast<LibraryModule *>(&byte);
}

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetFileDialogState();
    ResetCommandLineState();
    gLoadMerge = 0;
    gEnglishUi = 0;
    SetOpenFileResponder(Answer);
    SetSaveFileResponder(AnswerSave);
    gAnswerPath.clear();
  }
  void TearDown() override {
    SetOpenFileResponder(nullptr);
    SetSaveFileResponder(nullptr);
    for (LoadPlugin &p : gLoadPlugins) p = LoadPlugin{};
    for (SavePlugin &p : gSavePlugins) p = SavePlugin{};
    gLoadPluginCount = gSavePluginCount = 0;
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

TEST_F(FileDialogTest, WorkOpenFilterGainsALoadPluginAsIndexFour) {
  gLoadPlugins[1].module = FakeModule();
  snprintf(gLoadPlugins[1].kindText, sizeof gLoadPlugins[1].kindText, "ABC");
  snprintf(gLoadPlugins[1].suffixes, sizeof gLoadPlugins[1].suffixes, ".ABC");
  gLoadPluginCount = 1;
  char filter[512];
  std::vector<std::string> e = Entries(filter, BuildOpenFileFilter(OPEN_KIND_WORK, filter, sizeof filter));
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[6], "ABC");  // the fourth entry
  EXPECT_EQ(e[7], "*.ABC");
  // Definition files never list it.
  EXPECT_EQ(Entries(filter, BuildOpenFileFilter(OPEN_KIND_MACHINE, filter, sizeof filter)).size(), 2u);
}

TEST_F(FileDialogTest, SaveFiltersAndTitlesOfEachKind) {
  gEnglishUi = 1;
  char filter[1024];
  std::vector<std::string> work = Entries(filter, BuildSaveFileFilter(SAVE_KIND_WORK, filter, sizeof filter));
  ASSERT_EQ(work.size(), 12u);
  EXPECT_EQ(work[0], "DMF(*.DMF)");
  EXPECT_EQ(work[1], "*.DMF");
  EXPECT_EQ(work[6], "STL Format/Binary/Motolora系(*.STL)");
  EXPECT_EQ(work[10], "VRML2.0/Points(*.WRL)");
  EXPECT_EQ(work[11], "*.WRL");
  EXPECT_STREQ(GetSaveFileTitle(SAVE_KIND_WORK), "Save Work");
  std::vector<std::string> nc = Entries(filter, BuildSaveFileFilter(SAVE_KIND_NC, filter, sizeof filter));
  EXPECT_EQ(nc, (std::vector<std::string>{"NC-data File(*.NC)", "*.NC"}));
  gEnglishUi = 0;
  std::vector<std::string> image = Entries(filter, BuildSaveFileFilter(SAVE_KIND_IMAGE, filter, sizeof filter));
  EXPECT_EQ(image, (std::vector<std::string>{"画像ﾌｧｲﾙ(*.PNG)", "*.PNG"}));
  EXPECT_STREQ(GetSaveFileTitle(SAVE_KIND_NC), "NCデータを保存");
  EXPECT_EQ(BuildSaveFileFilter(0, filter, sizeof filter), 0u);
  EXPECT_EQ(BuildSaveFileFilter(4, filter, sizeof filter), 0u);
}

// Slots 0 and 2 loaded: the dialog lists them as its 7th and 8th types,
// and the 8th is the plug-in of slot 2 (format 9).
TEST_F(FileDialogTest, SavePluginTypeMapsBackToItsSlot) {
  for (int s : {0, 2}) {
    gSavePlugins[s].module = FakeModule();
    snprintf(gSavePlugins[s].kindText, sizeof gSavePlugins[s].kindText, "K%d", s);
    snprintf(gSavePlugins[s].suffixes, sizeof gSavePlugins[s].suffixes, ".P%d", s);
  }
  gSavePluginCount = 2;
  char filter[1024];
  std::vector<std::string> work = Entries(filter, BuildSaveFileFilter(SAVE_KIND_WORK, filter, sizeof filter));
  ASSERT_EQ(work.size(), 16u);
  EXPECT_EQ(work[12], "K0");
  EXPECT_EQ(work[14], "K2");
  EXPECT_EQ(work[15], "*.P2");
  // The NC and image dialogs list no plug-in.
  EXPECT_EQ(Entries(filter, BuildSaveFileFilter(SAVE_KIND_NC, filter, sizeof filter)).size(), 2u);
  char folder[FILE_DIALOG_PATH_SIZE] = "";
  char path[FILE_DIALOG_PATH_SIZE] = "part";
  gAnswerPath = "C:\\out\\part.px2";
  gAnswerIndex = 8;
  ASSERT_EQ(ShowSaveFileDialog(nullptr, SAVE_KIND_WORK, folder, path), 1);
  EXPECT_EQ(gSaveFilterIndex[0], 8);  // the dialog's own index for next time
  EXPECT_EQ(gSaveFormat, 9);
  gAnswerIndex = 7;
  ASSERT_EQ(ShowSaveFileDialog(nullptr, SAVE_KIND_WORK, folder, path), 1);
  EXPECT_EQ(gSaveFormat, 7);
}

TEST_F(FileDialogTest, SaveChoiceLeavesPathFolderAndFormatAndCancelLeavesThemAlone) {
  char folder[FILE_DIALOG_PATH_SIZE] = "C:\\work";
  char path[FILE_DIALOG_PATH_SIZE] = "block.dmf";
  gAnswerPath.clear();
  EXPECT_EQ(ShowSaveFileDialog(nullptr, SAVE_KIND_WORK, folder, path), 0);
  EXPECT_EQ(gSaveProposed, "block.dmf");  // the proposed name reaches the dialog
  EXPECT_STREQ(folder, "C:\\work");
  EXPECT_STREQ(path, "block.dmf");
  EXPECT_EQ(gSaveFilterIndex[0], 1);
  EXPECT_EQ(gSaveFormat, 1);
  gAnswerPath = "D:\\out\\block.stl";
  gAnswerIndex = 3;
  ASSERT_EQ(ShowSaveFileDialog(nullptr, SAVE_KIND_WORK, folder, path), 1);
  EXPECT_EQ(gSaveAnswerKind, SAVE_KIND_WORK);
  EXPECT_STREQ(path, "D:\\out\\block.stl");
  EXPECT_STREQ(folder, "D:\\out");
  EXPECT_EQ(gSaveFilterIndex[0], 3);
  EXPECT_EQ(gSaveFormat, 3);
  // The NC kind keeps its own index and leaves the work format.
  gAnswerPath = "D:\\nc\\p.nc";
  gAnswerIndex = 1;
  ASSERT_EQ(ShowSaveFileDialog(nullptr, SAVE_KIND_NC, folder, path), 1);
  EXPECT_EQ(gSaveFilterIndex[0], 3);
  EXPECT_EQ(gSaveFilterIndex[1], 1);
  EXPECT_EQ(gSaveFormat, 3);
  EXPECT_EQ(ShowSaveFileDialog(nullptr, 0, folder, path), 0);
  EXPECT_EQ(ShowSaveFileDialog(nullptr, 4, folder, path), 0);
}

// A proposed name with dots of its own ("版 表.v1" of "版 表.v1.dmf") is
// proposed with the remembered type's suffix, which the dialog would not
// add to it; names with a suffix of the dialog's types, names without a
// dot and NC names are proposed as they are. A cancel leaves the path.
TEST_F(FileDialogTest, AProposedNameWithDotsOfItsOwnGetsTheTypesSuffix) {
  struct Case {
    int kind;
    const char *path;
    int index;
    const char *proposed;
  } cases[] = {
      {SAVE_KIND_WORK, "\x94\xC5 \x95\x5C.v1", 1, "\x94\xC5 \x95\x5C.v1.dmf"},
      {SAVE_KIND_WORK, "part.v1", 5, "part.v1.wrl"},
      {SAVE_KIND_IMAGE, "part.1.2", 1, "part.1.2.png"},
      {SAVE_KIND_WORK, "part.STL", 1, "part.STL"},
      {SAVE_KIND_WORK, "part", 1, "part"},
      {SAVE_KIND_WORK, "C:\\v.1\\part", 1, "C:\\v.1\\part"},
      {SAVE_KIND_NC, "C:\\w\\p.tap", 1, "C:\\w\\p.tap"},
  };
  for (const Case &c : cases) {
    char folder[FILE_DIALOG_PATH_SIZE] = "C:\\w";
    char path[FILE_DIALOG_PATH_SIZE];
    snprintf(path, sizeof path, "%s", c.path);
    gSaveFilterIndex[c.kind - 1] = c.index;
    gAnswerPath.clear();
    EXPECT_EQ(ShowSaveFileDialog(nullptr, c.kind, folder, path), 0);
    EXPECT_EQ(gSaveProposed, c.proposed);
    EXPECT_STREQ(path, c.path);
  }
}

// The name in the save dialog follows the type chosen: a suffix of one of
// the dialog's types becomes the chosen type's; other names stay.
TEST_F(FileDialogTest, AChosenTypeSwapsASuffixOfTheDialogsTypes) {
  char filter[1024];
  ASSERT_GT(BuildSaveFileFilter(SAVE_KIND_WORK, filter, sizeof filter), 0);
  struct Case {
    const char *name;
    int index;
    int changed;
    const char *result;
  } cases[] = {
      {"part.v1.dmf", 2, 1, "part.v1.stl"},  // text STL
      {"part.v1.DMF", 6, 1, "part.v1.wrl"},  // elevation grid
      {"C:\\w\\\x94\xC5 \x95\x5C.stl", 1, 1, "C:\\w\\\x94\xC5 \x95\x5C.dmf"},
      {"part.stl", 4, 0, "part.stl"},   // binary STL: the same suffix
      {"part.v1", 2, 0, "part.v1"},     // not a suffix of these types
      {"part", 2, 0, "part"},           // none: the dialog adds the type's
      {"C:\\v.dmf\\part", 2, 0, "C:\\v.dmf\\part"},  // a folder's dot
  };
  for (const Case &c : cases) {
    char name[FILE_DIALOG_PATH_SIZE];
    snprintf(name, sizeof name, "%s", c.name);
    EXPECT_EQ(SwapTypeSuffix(filter, c.index, name, sizeof name), c.changed) << c.name;
    EXPECT_STREQ(name, c.result) << c.index;
  }
}

}  // namespace
