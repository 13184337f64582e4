// The plug-in loader with the test plug-ins (real libraries in both builds):
// which names take which slots, plain and underscore entry names, libraries
// that are not ours or lack a required entry, INIT refusals, bounded texts,
// the menu items, the single libraries, FREE and unloading, the program
// folder as the only place searched; and the suffix and filter functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "app/plugin_loader.h"
#include "defs/settings.h"
#include "plugin_test_support.h"
#include "test_support.h"

namespace {

class PluginLoaderTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetPluginLoaderState();
#ifndef _WIN32
    ClearRecordedPluginMenuItems();
#endif
  }
  void TearDown() override {
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    ScratchFolderTest::TearDown();
  }
  // Copies of the built library under loader names, then the load.
  void Put(const std::string &built, std::initializer_list<const char *> names) {
    for (const char *n : names) ASSERT_TRUE(CopyTestPlugin(built, folder_, n)) << n;
  }
  void Load() { LoadPluginLibrariesFrom(folder_.c_str()); }
  // The handle the library at that name has (the system gives the same one
  // to a second open of a loaded library); the extra open is released again.
  LibraryModule *ModuleOf(const char *name) {
    LibraryModule *m = OpenLibrary(Path(std::string(name) + ".dll").c_str());
    CloseLibrary(m);
    return m;
  }
};

TEST_F(PluginLoaderTest, EachFamilyFillsItsSlotsInNameOrderUpToThree) {
  Put("pxtest_read", {"pxread", "pxread2"});
  Put("pxtest_save", {"pxsave", "pxsave1", "pxsave2", "pxsave3"});
  Put("pxtest_mod", {"pxmod1", "pxmod3"});
  Load();
  // pxread1 is missing: the next library that loads takes the next slot.
  EXPECT_EQ(gReadPluginCount, 2);
  EXPECT_EQ(gReadPlugins[0].module, ModuleOf("pxread"));
  EXPECT_EQ(gReadPlugins[1].module, ModuleOf("pxread2"));
  EXPECT_EQ(gReadPlugins[2].module, nullptr);
  EXPECT_STREQ(gReadPlugins[1].suffixes, ".PTH;.PT2");
  EXPECT_EQ(gReadPlugins[0].pathColorCount, 2);
  EXPECT_EQ(gReadPlugins[0].pathColors[0], 0x0000FFu);
  EXPECT_EQ(gReadPlugins[0].pathColors[1], 0x00FF00u);
  // Four save libraries: the first three are used.
  EXPECT_EQ(gSavePluginCount, 3);
  EXPECT_EQ(gSavePlugins[0].module, ModuleOf("pxsave"));
  EXPECT_EQ(gSavePlugins[2].module, ModuleOf("pxsave2"));
  EXPECT_STREQ(gSavePlugins[2].suffixes, ".PXW");
  // The slot each mod library went to, by its name, 1-based.
  EXPECT_EQ(gModPluginCount, 2);
  EXPECT_EQ(gModPluginSlotByName[0], 0);
  EXPECT_EQ(gModPluginSlotByName[1], 1);
  EXPECT_EQ(gModPluginSlotByName[2], 0);
  EXPECT_EQ(gModPluginSlotByName[3], 2);
  EXPECT_EQ(gSimPluginCount + gLoadPluginCount, 0);
  // Entries that are there are resolved, the others stay null.
  EXPECT_NE(gReadPlugins[0].close, nullptr);
  EXPECT_NE(gReadPlugins[0].startPoint, nullptr);
  EXPECT_EQ(gReadPlugins[0].arbor, nullptr);
  EXPECT_EQ(PluginLog(gReadPlugins[0].module), "SUFFIX PATHCOLOR");
  EXPECT_EQ(PluginLog(gSavePlugins[0].module), "SUFFIX");
}

TEST_F(PluginLoaderTest, UnderscoreNamesAreUsedThroughout) {
  Put("pxtest_read_underscore", {"pxread"});
  Load();
  ASSERT_EQ(gReadPluginCount, 1);
  const ReadPlugin &p = gReadPlugins[0];
  EXPECT_TRUE(p.suffix && p.init && p.kind && p.pathColor && p.totalBlock && p.open && p.tool && p.startPoint &&
              p.path && p.close && p.free);
  EXPECT_STREQ(p.suffixes, ".PTH;.PT2");
  EXPECT_EQ(FindLibraryEntry(p.module, "PXREADPATH"), nullptr);
}

TEST_F(PluginLoaderTest, LibrariesThatAreNotOursOrLackARequiredEntryLeaveNoSlot) {
  Put("pxtest_read", {"pxload"});              // no PXLOADSUFFIX under either name
  Put("pxtest_load_incomplete", {"pxload1"});  // no LOADWORK
  Put("pxtest_load", {"pxload2"});
  ASSERT_TRUE(WriteWholeFile(Path("pxload3.dll"), "not a library"));
  Load();
  EXPECT_EQ(gLoadPluginCount, 1);
  EXPECT_EQ(gLoadPlugins[0].module, ModuleOf("pxload2"));
  EXPECT_EQ(gLoadPlugins[1].module, nullptr);
  EXPECT_NE(gLoadPlugins[0].loadWork, nullptr);
}

TEST_F(PluginLoaderTest, RefusedInitFreesTheSlotButKeepsItsNumber) {
  Put("pxtest_read", {"pxread", "pxread1"});
  Put("pxtest_load", {"pxload"});
  Load();
  ASSERT_EQ(gReadPluginCount, 2);
  SetPluginMode(gReadPlugins[0].module, 2);
  InitPluginsAndMenus(nullptr, nullptr, 1);
  EXPECT_EQ(gReadPlugins[0].module, nullptr);
  EXPECT_EQ(gReadPlugins[0].path, nullptr);
  EXPECT_EQ(gReadPluginCount, 2);
  ASSERT_NE(gReadPlugins[1].module, nullptr);
  EXPECT_STREQ(gReadPlugins[1].kindText, "Test paths");
  EXPECT_EQ(PluginLog(gReadPlugins[1].module), "SUFFIX PATHCOLOR INIT KIND");
  EXPECT_STREQ(gLoadPlugins[0].kindText, "Test work");
}

TEST_F(PluginLoaderTest, KindTextsFollowTheLanguage) {
  Put("pxtest_read", {"pxread"});
  Load();
  InitPluginsAndMenus(nullptr, nullptr, 0);
  EXPECT_STREQ(gReadPlugins[0].kindText, "テストパス");
}

TEST_F(PluginLoaderTest, TextsLongerThanTheirBuffersAreCutAndTerminated) {
  Put("pxtest_read_long", {"pxread"});
  Put("pxtest_sim", {"pxsim"});
  Load();
  // ".PTH;.PT2;X" does not fit ten bytes: whole suffixes only, never ".PT".
  EXPECT_STREQ(gReadPlugins[0].suffixes, ".PTH;.PT2");
  SetPluginMode(gSimPlugins[0].module, 2);
  InitPluginsAndMenus(nullptr, nullptr, 1);
  EXPECT_EQ(strlen(gReadPlugins[0].kindText), (size_t)PX_KIND_SIZE - 1);
  EXPECT_EQ(std::string(gReadPlugins[0].kindText),
            std::string("A path format whose name runs on past the fifty characters of its buffer").substr(0, 49));
  // The menu text is cut to its 49 characters; the key hint still follows.
  EXPECT_EQ(std::string(gSimPlugins[0].menuText),
            std::string("A simulation whose menu text runs on past the fifty characters of its buffer").substr(0, 49) +
                " or F8");
}

TEST_F(PluginLoaderTest, TextsAreNeverCutInsideADoubleByteCharacter) {
  Put("pxtest_sim", {"pxsim"});
  Load();
  SetPluginMode(gSimPlugins[0].module, 4);
  InitPluginsAndMenus(nullptr, nullptr, 0);
  // 25 characters of two bytes do not fit 49 bytes: 24 of them stay.
  std::string text = gSimPlugins[0].menuText;
  std::string hint = " or F8キー";
  ASSERT_GT(text.size(), hint.size());
  EXPECT_EQ(text.size() - hint.size(), 48u);
  EXPECT_EQ(text.substr(48), hint);
}

TEST_F(PluginLoaderTest, SimAndModItemsAreInsertedGreyedWithTheirKeyHints) {
  Put("pxtest_sim", {"pxsim", "pxsim1", "pxsim2"});
  Put("pxtest_mod", {"pxmod", "pxmod2"});
  Put("pxtest_nccom", {"pxnccom"});
  Load();
  ASSERT_EQ(gSimPluginCount, 3);
  // A full 49-character text keeps all of it and its hint.
  SetPluginMode(gSimPlugins[1].module, 1);
  InitPluginsAndMenus(nullptr, nullptr, 0);
  EXPECT_STREQ(gSimPlugins[0].menuText, "テストシミュレーション or F8キー");
  EXPECT_STREQ(gSimPlugins[1].menuText, "A simulation whose menu text fills its whole buff or F9キー");
  EXPECT_STREQ(gSimPlugins[2].menuText, "テストシミュレーション");
#ifndef _WIN32
  struct Item {
    int top, position, id, enabled;
    const char *text;
  } expected[] = {
      {2, 6, IDM_SIM_PLUGIN_1, 0, "テストシミュレーション or F8キー"},
      {2, 7, IDM_SIM_PLUGIN_2, 0, "A simulation whose menu text fills its whole buff or F9キー"},
      {2, 8, IDM_SIM_PLUGIN_3, 0, "テストシミュレーション"},
      {1, 13, IDM_MOD_PLUGIN_1, 0, "テスト下げ"},
      {1, 14, IDM_MOD_PLUGIN_2, 0, "テスト下げ"},
      {3, 0, IDM_DISABLE_NCCOM, 1, "pxnccom.dllの無効化(&N)"},
  };
  ASSERT_EQ(CountRecordedPluginMenuItems(), 6);
  for (int i = 0; i < 6; i++) {
    const RecordedPluginMenuItem *r = GetRecordedPluginMenuItem(i);
    EXPECT_EQ(r->topPosition, expected[i].top) << i;
    EXPECT_EQ(r->position, expected[i].position) << i;
    EXPECT_EQ(r->id, expected[i].id) << i;
    EXPECT_EQ(r->enabled, expected[i].enabled) << i;
    EXPECT_STREQ(r->text, expected[i].text) << i;
  }
#endif
}

TEST_F(PluginLoaderTest, ItemsOfTheSlotsLeftStandTogetherAfterARefusal) {
  Put("pxtest_sim", {"pxsim", "pxsim1"});
  Put("pxtest_nccom", {"pxnccom"});
  Load();
  SetPluginMode(gSimPlugins[0].module, 3);
  SetPluginMode(gNcComPlugin.module, 1);
  InitPluginsAndMenus(nullptr, nullptr, 1);
  EXPECT_EQ(gSimPlugins[0].module, nullptr);
  EXPECT_EQ(gNcComPlugin.module, nullptr);
  EXPECT_STREQ(gSimPlugins[1].menuText, "Test simulation or F9");
#ifndef _WIN32
  ASSERT_EQ(CountRecordedPluginMenuItems(), 1);
  EXPECT_EQ(GetRecordedPluginMenuItem(0)->position, 6);
  EXPECT_EQ(GetRecordedPluginMenuItem(0)->id, IDM_SIM_PLUGIN_2);
#endif
}

TEST_F(PluginLoaderTest, SingleLibrariesServeTheReadersAndTheirInit) {
  Put("pxtest_sync", {"pxsync"});
  Put("pxtest_editor", {"pxeditor"});
  Put("pxtest_nccom", {"pxnccom"});
  Load();
  ASSERT_NE(gSyncPlugin.module, nullptr);
  EXPECT_NE(gSyncPlugin.get, nullptr);
  EXPECT_EQ(gSyncPlugin.put, nullptr);
  EXPECT_EQ(CallSyncPluginGetName("E2E"), 1);
  EXPECT_EQ(CallSyncPluginGetName("OTHER"), 0);
  EXPECT_EQ(CallEditorPluginProgram("hidemaru"), 1);
  EXPECT_EQ(CallEditorPluginOption("%1"), 0);  // it has no EXECOPTION
  EXPECT_NE(gNcComPlugin.tool, nullptr);
  EXPECT_EQ(gNcComPlugin.toolFile, nullptr);
  SetPluginMode(gSyncPlugin.module, 1);
  InitPluginsAndMenus(nullptr, nullptr, 1);
  EXPECT_EQ(gSyncPlugin.module, nullptr);
  EXPECT_EQ(CallSyncPluginGetName("E2E"), 0);
  EXPECT_NE(gNcComPlugin.module, nullptr);
  // The editor is released when it turns out not to be a plug-in editor.
  ASSERT_TRUE(WriteWholeFile(Path("p.ini"), "[ExecEditor]\nEXEC_OPTION=-j %1\n"));
  snprintf(gSettingsFilePath, sizeof gSettingsFilePath, "%s", Path("p.ini").c_str());
  ResetEditorPlugin();
  EXPECT_EQ(gEditorPlugin.module, nullptr);
  EXPECT_STREQ(gEditorOption, "-j %1");
  EXPECT_EQ(CallEditorPluginProgram("hidemaru"), 0);
  gSettingsFilePath[0] = 0;
  snprintf(gEditorOption, sizeof gEditorOption, "%s", "%1");
}

TEST_F(PluginLoaderTest, FreeReachesEveryUsedSlotOnceAndUnloadClearsThem) {
  Put("pxtest_read", {"pxread", "pxread1"});
  Put("pxtest_sim", {"pxsim"});
  Put("pxtest_mod", {"pxmod"});
  Put("pxtest_save", {"pxsave"});
  Put("pxtest_load", {"pxload"});
  Put("pxtest_sync", {"pxsync"});
  Load();
  SetPluginMode(gReadPlugins[1].module, 2);
  InitPluginsAndMenus(nullptr, nullptr, 1);
  CallPluginFreeEntries();
  LibraryModule *used[] = {gReadPlugins[0].module, gSimPlugins[0].module, gModPlugins[0].module,
                           gSavePlugins[0].module, gLoadPlugins[0].module, gSyncPlugin.module};
  for (LibraryModule *m : used) {
    std::string log = PluginLog(m);
    EXPECT_EQ(log.substr(log.size() - 5), " FREE") << log;
    EXPECT_EQ(log.find("FREE"), log.size() - 4) << log;
  }
  UnloadPluginLibraries();
  EXPECT_EQ(gReadPlugins[0].module, nullptr);
  EXPECT_EQ(gSyncPlugin.module, nullptr);
  EXPECT_EQ(gReadPluginCount, 0);
  EXPECT_EQ(gModPluginSlotByName[0], 0);
}

TEST_F(PluginLoaderTest, OnlyTheProgramFolderIsSearched) {
  // The current folder holds a plug-in of every family; none is taken.
  Put("pxtest_read", {"pxread"});
  Put("pxtest_load", {"pxload"});
  Put("pxtest_sync", {"pxsync"});
  LoadPluginLibraries();
  EXPECT_EQ(gReadPluginCount + gLoadPluginCount, 0);
  EXPECT_EQ(gSyncPlugin.module, nullptr);
  // Nor is a folder given without a name.
  LoadPluginLibrariesFrom("");
  EXPECT_EQ(gReadPluginCount, 0);
}

#ifdef _WIN32
// A library that a plug-in needs is looked for beside the plug-in and in the
// system's folders, never in the current folder: a data folder holding a
// library of that name would choose the code that runs.
TEST_F(PluginLoaderTest, ALibraryAPluginNeedsIsNotTakenFromTheCurrentFolder) {
  const std::string program = Path("program");
  MakeFolder(program);
  ASSERT_TRUE(CopyTestPlugin("pxtest_sim_helped", program, "pxsim"));
  ASSERT_TRUE(CopyTestPlugin("pxtest_helper/pxtest_helper", folder_, "pxtest_helper"));
  LoadPluginLibrariesFrom(program.c_str());
  EXPECT_EQ(gSimPlugins[0].module, nullptr);
  UnloadPluginLibraries();

  ASSERT_TRUE(CopyTestPlugin("pxtest_helper/pxtest_helper", program, "pxtest_helper"));
  LoadPluginLibrariesFrom(program.c_str());
  EXPECT_NE(gSimPlugins[0].module, nullptr) << "beside the plug-in it is found";
}
#endif

TEST(PluginSuffixes, MatchAnyListedSuffixWithoutRegardToCase) {
  static int module;
  const void *loaded = &module;
  struct Case {
    const void *module;
    const char *name, *list;
    int match;
  } cases[] = {
      {loaded, "A.tap", ".NCD;.TAP", 1}, {loaded, "A.nc", ".NCD;.TAP", 0},   {loaded, "B.ncd", ".NCD;.TAP", 1},
      {loaded, "x.PXW", ".pxw", 1},      {loaded, "pxw", ".pxw", 0},         {loaded, "A.TAP", ".NCD;;.TAP", 1},
      {nullptr, "A.tap", ".NCD;.TAP", 0}, {loaded, "A.tap", "", 0},          {loaded, "DIR.TAP\\A", ".TAP", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(MatchPluginSuffix(c.module, c.name, c.list), c.match) << c.name << " " << c.list;
}

TEST(PluginSuffixes, FilterPatternsPutAStarBeforeEverySuffix) {
  struct Case {
    const char *list, *pattern;
  } cases[] = {{".A;.B", "*.A;*.B"}, {".ABC", "*.ABC"}, {".NCD;.TAP;.CL", "*.NCD;*.TAP;*.CL"}};
  for (const Case &c : cases) {
    char out[64];
    EXPECT_EQ(MakeFilterPattern(out, sizeof out, c.list), strlen(c.pattern));
    EXPECT_STREQ(out, c.pattern);
  }
  char small[5];
  EXPECT_EQ(MakeFilterPattern(small, sizeof small, ".A;.B"), 4u);
  EXPECT_STREQ(small, "*.A;");
}

TEST(PluginSuffixes, FileTypesAreAppendedForLoadedSlotsInTheFilterForm) {
  static int a, c;
  LibraryModule *modules[3] = {reinterpret_cast<LibraryModule *>(&a), nullptr, reinterpret_cast<LibraryModule *>(&c)};
  const char *kinds[3] = {"ABC", "unused", "XY"};
  const char *suffixes[3] = {".ABC", ".Q", ".X;.Y"};
  const char in[] = "DMF(*.DMF)\0*.DMF";
  char out[128];
  size_t n = AppendPluginFileTypes(sizeof in - 1, 3, modules, kinds, suffixes, in, out, sizeof out);
  const char expected[] = "DMF(*.DMF)\0*.DMF\0ABC\0*.ABC\0XY\0*.X;*.Y\0\0";
  ASSERT_EQ(n, sizeof expected - 3);
  EXPECT_EQ(std::string(out, n + 2), std::string(expected, sizeof expected - 1));
  // Too small for the plug-in types: the filter alone, still closed.
  char tight[24];
  EXPECT_EQ(AppendPluginFileTypes(sizeof in - 1, 3, modules, kinds, suffixes, in, tight, sizeof tight), 0u);
  EXPECT_EQ(std::string(tight, sizeof in + 1), std::string(in, sizeof in) + std::string(1, '\0'));
}

}  // namespace
