// The menu rules on the program's own menu layout, read from its resource
// script into an in-memory menu: check marks from the settings, the greying
// of a paused run and of the work commands, and the English relabelling from
// a message file.
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/comment_tools.h"
#include "test_support.h"
#include "view/tool_panel.h"
#include "work/work_grid.h"

namespace {

std::string ResourcePath(const char *name) { return TestDataPath(std::string("../../resources/") + name); }

// Menu 109 of the resource script with the ids of resource.h; the items
// the script greys are listed in greyed (not greyed in the menu).
void *LoadResourceMenu(std::vector<int> *commands, std::set<int> *greyed = nullptr) {
  std::map<std::string, int> ids;
  std::istringstream header(ReadWholeFile(ResourcePath("resource.h")));
  std::string line;
  while (std::getline(header, line)) {
    char name[64];
    int value;
    if (sscanf(line.c_str(), "#define %63s %d", name, &value) == 2) ids[name] = value;
  }
  std::istringstream script(ReadWholeFile(ResourcePath("paxlom.rc")));
  void *bar = CreateTestMenu();
  std::vector<void *> open;  // the menus between BEGIN and END
  void *pendingPopup = nullptr;
  bool inMenu = false;
  while (std::getline(script, line)) {
    size_t first = line.find_first_not_of(' ');
    std::string text = first == std::string::npos ? "" : line.substr(first);
    if (!inMenu) {
      inMenu = text == "IDC_PAXLOM MENU";
      pendingPopup = bar;
      continue;
    }
    if (text == "BEGIN") {
      open.push_back(pendingPopup);
    } else if (text == "END") {
      open.pop_back();
      if (open.empty()) break;
    } else if (text.rfind("POPUP \"", 0) == 0) {
      pendingPopup = AppendTestMenuPopup(open.back(), text.substr(7, text.rfind('"') - 7).c_str());
    } else if (text == "MENUITEM SEPARATOR") {
      AppendTestMenuSeparator(open.back());
    } else if (text.rfind("MENUITEM \"", 0) == 0) {
      size_t close = text.rfind('"');
      std::string name = text.substr(text.find_first_not_of(", ", close + 1));
      const size_t flags = name.find(", GRAYED");
      if (flags != std::string::npos) name.erase(flags);
      EXPECT_TRUE(ids.count(name)) << name;
      if (flags != std::string::npos && greyed) greyed->insert(ids[name]);
      std::string caption = text.substr(10, close - 10);
      const size_t tab = caption.find("\\t");  // the script's escape for the key column
      if (tab != std::string::npos) caption.replace(tab, 2, "\t");
      AppendTestMenuItem(open.back(), ids[name], caption.c_str());
      commands->push_back(ids[name]);
    }
  }
  return bar;
}

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetPluginLoaderState();
    commands_.clear();
    menu_ = LoadResourceMenu(&commands_);
    ASSERT_EQ(MenuItemCount(menu_), 8);
    // Every setting off or at its first value.
    gSoundOn = gPathWhileCutting = gPathWithResult = gConstructionPointDisplay = gBoundaryBox = 0;
    gOptimizeDrawing = gMeshMode = gBasicAxis = gShowCommandMenu = gToolDisplay = gShowToolDialog = 0;
    gProgressBar = 0;
    gNcComEnabled = 1;
    gStopOption = 0;
    gRapidCutCheck = gArborCheck = gHeightCheck = gChipWidthCheck = gSpindleCheck = 0;
    gColorMode = 0;
    gDmfSaveLevel = 1;
    gKeepReferenceLayer = gKeepLineNumberLayer = 1;
    gDifferenceMode = 0;
    gGridAllocated = 0;
    gBasicModelPath[0] = 0;
  }
  void TearDown() override {
    ResetPluginLoaderState();
    FreeTestMenus();
  }
  std::set<int> Checked() {
    std::set<int> out;
    for (int id : commands_) {
      if (IsTestMenuCommandChecked(menu_, id) == 1) out.insert(id);
    }
    return out;
  }
  // Positions of a popup (or of the bar) that are greyed.
  std::vector<int> Greyed(void *popup) {
    std::vector<int> out;
    for (int p = 0; p < MenuItemCount(popup); p++) {
      if (IsTestMenuEnabledAt(popup, p) == 0) out.push_back(p);
    }
    return out;
  }
  void *Popup(int top) { return MenuPopupAt(menu_, top); }
  void *menu_ = nullptr;
  std::vector<int> commands_;
};

// The radio items of the first values, which every case below starts from.
const std::set<int> kFirstValues = {IDM_STOP_NONE,    IDM_RAPID_CHECK_OFF, IDM_ARBOR_CHECK_OFF,
                                    IDM_FLUTE_CHECK_OFF, IDM_CHIP_CHECK_OFF, IDM_COLOR_BY_PEN,
                                    IDM_SAVE_LEVEL_1, IDM_DATA_LEVEL_1,    IDM_DIFFERENCE_TEMPORARY};

std::set<int> With(std::set<int> base, std::initializer_list<int> remove, std::initializer_list<int> add) {
  for (int id : remove) base.erase(id);
  for (int id : add) base.insert(id);
  return base;
}

TEST_F(MenuTest, ChecksFollowTheSettings) {
  struct Case {
    const char *name;
    void (*set)();
    std::set<int> checked;
    int stops;  // gAnyCheckStops
  } cases[] = {
      {"first values", [] {}, kFirstValues, 0},
      {"toggles on",
       [] {
         gSoundOn = gPathWhileCutting = gPathWithResult = gConstructionPointDisplay = gBoundaryBox = 1;
         gOptimizeDrawing = gMeshMode = gBasicAxis = gShowCommandMenu = gToolDisplay = gShowToolDialog = 1;
         gProgressBar = 1;
       },
       With(kFirstValues, {},
            {IDM_SOUND, IDM_PATH_WHILE_CUTTING, IDM_PATH_WITH_RESULT, IDM_PATH_POINTS, IDM_SHOW_BOUNDARY_BOX,
             IDM_OPTIMIZE_DRAWING, IDM_MESH, IDM_SHOW_AXES, IDM_SHOW_COMMAND_MENU, IDM_TOOL_DISPLAY,
             IDM_SHOW_TOOL_DIALOG, IDM_SHOW_PROGRESS}),
       0},
      {"stop at M01", [] { gStopOption = 2; }, With(kFirstValues, {IDM_STOP_NONE}, {IDM_STOP_M01}), 0},
      {"stop as defined", [] { gStopOption = 4; }, With(kFirstValues, {IDM_STOP_NONE}, {IDM_STOP_DEFINED}), 0},
      {"rapid check pauses", [] { gRapidCutCheck = 2; },
       With(kFirstValues, {IDM_RAPID_CHECK_OFF}, {IDM_RAPID_CHECK_PAUSE}), 1},
      {"rapid check aborts", [] { gRapidCutCheck = 1; },
       With(kFirstValues, {IDM_RAPID_CHECK_OFF}, {IDM_RAPID_CHECK_ABORT}), 0},
      // The arbor values run compute, force, abort, pause; the menu order
      // puts force before compute.
      {"arbor compute", [] { gArborCheck = 1; },
       With(kFirstValues, {IDM_ARBOR_CHECK_OFF}, {IDM_ARBOR_CHECK_COMPUTE}), 0},
      {"arbor force", [] { gArborCheck = 2; }, With(kFirstValues, {IDM_ARBOR_CHECK_OFF}, {IDM_ARBOR_CHECK_FORCE}),
       0},
      {"arbor abort", [] { gArborCheck = 3; }, With(kFirstValues, {IDM_ARBOR_CHECK_OFF}, {IDM_ARBOR_CHECK_ABORT}),
       0},
      {"arbor pause", [] { gArborCheck = 4; }, With(kFirstValues, {IDM_ARBOR_CHECK_OFF}, {IDM_ARBOR_CHECK_PAUSE}),
       1},
      {"flute abort", [] { gHeightCheck = 2; }, With(kFirstValues, {IDM_FLUTE_CHECK_OFF}, {IDM_FLUTE_CHECK_ABORT}),
       0},
      {"flute pause", [] { gHeightCheck = 3; }, With(kFirstValues, {IDM_FLUTE_CHECK_OFF}, {IDM_FLUTE_CHECK_PAUSE}),
       1},
      {"chip compute", [] { gChipWidthCheck = 1; },
       With(kFirstValues, {IDM_CHIP_CHECK_OFF}, {IDM_CHIP_CHECK_COMPUTE}), 0},
      {"chip pause", [] { gChipWidthCheck = 3; }, With(kFirstValues, {IDM_CHIP_CHECK_OFF}, {IDM_CHIP_CHECK_PAUSE}),
       1},
      // The spindle check has no menu, but its pause counts.
      {"spindle pause", [] { gSpindleCheck = 2; }, kFirstValues, 1},
      {"colour by direction", [] { gColorMode = 1; },
       With(kFirstValues, {IDM_COLOR_BY_PEN}, {IDM_COLOR_BY_DIRECTION}), 0},
      {"save level 3", [] { gDmfSaveLevel = 3; }, With(kFirstValues, {IDM_SAVE_LEVEL_1}, {IDM_SAVE_LEVEL_3}), 0},
      {"reference layer only", [] { gKeepLineNumberLayer = 0; },
       With(kFirstValues, {IDM_DATA_LEVEL_1}, {IDM_DATA_LEVEL_2}), 0},
      {"line numbers only", [] { gKeepReferenceLayer = 0; },
       With(kFirstValues, {IDM_DATA_LEVEL_1}, {IDM_DATA_LEVEL_3}), 0},
      {"neither layer", [] { gKeepReferenceLayer = gKeepLineNumberLayer = 0; },
       With(kFirstValues, {IDM_DATA_LEVEL_1}, {IDM_DATA_LEVEL_4}), 0},
      {"difference always", [] { gDifferenceMode = 1; },
       With(kFirstValues, {IDM_DIFFERENCE_TEMPORARY}, {IDM_DIFFERENCE_ALWAYS}), 0},
  };
  std::set<int> everChecked;
  for (const Case &c : cases) everChecked.insert(c.checked.begin(), c.checked.end());
  for (const Case &c : cases) {
    SetUp();
    // A mark left from before must not survive.
    for (int id : everChecked) CheckMenuCommand(menu_, id, 1);
    gAnyCheckStops = -1;
    c.set();
    UpdateMenuChecks(menu_);
    EXPECT_EQ(Checked(), c.checked) << c.name;
    EXPECT_EQ(gAnyCheckStops, c.stops) << c.name;
    TearDown();
  }
}

TEST_F(MenuTest, NcComItemIsCheckedWhileThePluginIsDisabled) {
  // The loader's item at the top of the Setting files menu.
  InsertTestMenuItem(Popup(3), 0, IDM_DISABLE_NCCOM, "pxnccom");
  static int fakeModule;
  gNcComPlugin.module = reinterpret_cast<LibraryModule *>(&fakeModule);
  UpdateMenuChecks(menu_);
  EXPECT_EQ(IsTestMenuCommandChecked(menu_, IDM_DISABLE_NCCOM), 0);
  gNcComEnabled = 0;
  UpdateMenuChecks(menu_);
  EXPECT_EQ(IsTestMenuCommandChecked(menu_, IDM_DISABLE_NCCOM), 1);
  gNcComPlugin.module = nullptr;
}

TEST_F(MenuTest, MeshGreysTheColourModesAndAWorkModelTheDataLevel) {
  gMeshMode = 1;
  gGridAllocated = 1;
  UpdateMenuChecks(menu_);
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_COLOR_BY_PEN), 0);
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_COLOR_BY_DIRECTION), 0);
  EXPECT_EQ(Greyed(Popup(5)), std::vector<int>{5});  // the data retention popup alone
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_DATA_LEVEL_1), 1);  // its items keep their state
  gMeshMode = 0;
  gGridAllocated = 0;
  UpdateMenuChecks(menu_);
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_COLOR_BY_PEN), 1);
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_COLOR_BY_DIRECTION), 1);
  EXPECT_TRUE(Greyed(Popup(5)).empty());
}

TEST_F(MenuTest, PausedRunGreysTheMenusThatWouldDisturbIt) {
  struct Case {
    const char *name;
    int simItems, modItems;
  } cases[] = {{"no plug-ins", 0, 0}, {"one sim and two mod plug-ins", 1, 2}};
  static int fakeModule;
  for (const Case &c : cases) {
    SetUp();
    // The loader's items: sim at Machining 6, mod at Work 13 onwards.
    for (int s = 0; s < c.simItems; s++) {
      gSimPlugins[s].module = reinterpret_cast<LibraryModule *>(&fakeModule);
      InsertTestMenuItem(Popup(2), 6 + s, IDM_SIM_PLUGIN_1 + s, "sim");
    }
    for (int s = 0; s < c.modItems; s++) {
      gModPlugins[s].module = reinterpret_cast<LibraryModule *>(&fakeModule);
      InsertTestMenuItem(Popup(1), 13 + s, IDM_MOD_PLUGIN_1 + s, "mod");
    }
    int redraws = CountMenuBarRedraws();
    DisableMenusDuringRun(nullptr, menu_);
    EXPECT_EQ(CountMenuBarRedraws(), redraws + 1) << c.name;
    EXPECT_EQ(Greyed(menu_), std::vector<int>{3}) << c.name;       // Setting files
    EXPECT_EQ(Greyed(Popup(0)), (std::vector<int>{0, 1, 2})) << c.name;  // the NC selection and check
    std::vector<int> work = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};
    for (int s = 0; s < c.modItems; s++) work.push_back(13 + s);
    EXPECT_EQ(Greyed(Popup(1)), work) << c.name;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_WORK_THIN), 1) << c.name;
    // The D offset table, wherever the sim items moved it.
    EXPECT_EQ(MenuCommandAt(Popup(2), 19 + c.simItems), IDM_D_OFFSETS) << c.name;
    EXPECT_EQ(Greyed(Popup(2)), std::vector<int>{19 + c.simItems}) << c.name;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_EXIT), 1) << c.name;
    for (int p = 0; p < MenuItemCount(Popup(4)); p++) EXPECT_NE(IsTestMenuEnabledAt(Popup(4), p), 0) << c.name;

    EnableMenusAfterRun(nullptr, menu_);
    EXPECT_EQ(CountMenuBarRedraws(), redraws + 2) << c.name;
    EXPECT_TRUE(Greyed(menu_).empty()) << c.name;
    for (int top = 0; top < 8; top++) EXPECT_TRUE(Greyed(Popup(top)).empty()) << c.name << " " << top;
    TearDown();
  }
}

// While a run cuts the menus stay live; what a pause greys, and the exit,
// must wait for the run's end.
TEST_F(MenuTest, CommandsHeldDuringARunAreThoseAPauseGreys) {
  static int fakeModule;
  gModPlugins[0].module = reinterpret_cast<LibraryModule *>(&fakeModule);
  InsertTestMenuItem(Popup(1), 13, IDM_MOD_PLUGIN_1, "mod");
  commands_.push_back(IDM_MOD_PLUGIN_1);
  EnableMenusAfterRun(nullptr, menu_);
  std::map<int, int> before;
  for (int id : commands_) before[id] = IsTestMenuCommandEnabled(menu_, id);
  DisableMenusDuringRun(nullptr, menu_);
  std::set<int> settingFiles;
  std::vector<void *> popups = {Popup(3)};
  while (!popups.empty()) {
    void *m = popups.back();
    popups.pop_back();
    for (int p = 0; p < MenuItemCount(m); p++) {
      if (MenuPopupAt(m, p))
        popups.push_back(MenuPopupAt(m, p));
      else
        settingFiles.insert(MenuCommandAt(m, p));
    }
  }
  EXPECT_FALSE(settingFiles.empty());
  for (int id : commands_) {
    const bool greyed = before[id] == 1 && IsTestMenuCommandEnabled(menu_, id) == 0;
    const bool held = greyed || settingFiles.count(id) || id == IDM_EXIT;
    EXPECT_EQ(IsCommandHeldDuringRun(menu_, id), held ? 1 : 0) << id;
  }
  EXPECT_EQ(IsCommandHeldDuringRun(menu_, IDM_D_OFFSETS), 1);
  EXPECT_EQ(IsCommandHeldDuringRun(menu_, IDM_MOD_PLUGIN_1), 1);
  EXPECT_EQ(IsCommandHeldDuringRun(menu_, IDM_WORK_THIN), 0);
  EXPECT_EQ(IsCommandHeldDuringRun(menu_, IDM_VERSION_INFO), 0);
  EXPECT_EQ(IsCommandHeldDuringRun(nullptr, IDM_EXIT), 1);
  EXPECT_EQ(IsCommandHeldDuringRun(nullptr, IDM_D_OFFSETS), 0);
  gModPlugins[0].module = nullptr;
}

// Each item without its mnemonic, or with the mnemonic of an earlier item of
// its popup; nested popups too.
std::vector<std::string> MnemonicFaults(void *popup) {
  std::vector<std::string> faults;
  std::set<int> taken;
  for (int p = 0; p < MenuItemCount(popup); p++) {
    if (IsMenuSeparatorAt(popup, p)) continue;
    const std::string text = TestMenuTextAt(popup, p);
    size_t amp = text.find('&');
    while (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == '&') amp = text.find('&', amp + 2);
    if (amp == std::string::npos || amp + 1 >= text.size())
      faults.push_back("none: " + text);
    else if (!taken.insert(toupper((unsigned char)text[amp + 1])).second)
      faults.push_back("twice: " + text);
    if (void *nested = MenuPopupAt(popup, p)) {
      for (const std::string &f : MnemonicFaults(nested)) faults.push_back(f);
    }
  }
  return faults;
}

// The caption of a command anywhere in the menu; empty when it is not there.
std::string CaptionOf(void *popup, int commandId) {
  for (int p = 0; p < MenuItemCount(popup); p++) {
    if (void *nested = MenuPopupAt(popup, p)) {
      std::string found = CaptionOf(nested, commandId);
      if (!found.empty()) return found;
    } else if (!IsMenuSeparatorAt(popup, p) && MenuCommandAt(popup, p) == commandId) {
      return TestMenuTextAt(popup, p);
    }
  }
  return "";
}

// The keys that give a menu's command, written beside it after a tab.
std::vector<std::string> KeysNotShown(void *menu) {
  const struct {
    int id;
    const char *key;
  } keys[] = {{IDM_RUN_RESULT, "F5"},     {IDM_RUN_TIP_PATH, "F6"},         {IDM_FAST_RUN_RESULT, "F7"},
              {IDM_NC_EDIT, "E"},         {IDM_TOOL_DISPLAY, "T"},          {IDM_MESH, "H"},
              {IDM_OPTIMIZE_DRAWING, "N"}, {IDM_COLOR_BY_PEN, "Y"},          {IDM_COLOR_BY_DIRECTION, "Y"},
              {IDM_VERSION_INFO, "Alt+?"}};
  std::vector<std::string> missing;
  for (const auto &k : keys) {
    const std::string caption = CaptionOf(menu, k.id);
    const size_t tab = caption.find('\t');
    if (tab == std::string::npos || caption.substr(tab + 1) != k.key) missing.push_back(k.key + (" in " + caption));
  }
  return missing;
}

TEST_F(MenuTest, EveryItemHasAMnemonicOfItsOwnAndShowsItsKey) {
  EXPECT_EQ(MnemonicFaults(menu_), std::vector<std::string>{});
  EXPECT_EQ(KeysNotShown(menu_), std::vector<std::string>{});
}

// The work commands are grey until a work model exists, and a work enables
// every one of them (in pen colours, with the reference layer and a basic
// model); the run commands are grey until an NC program is selected.
TEST_F(MenuTest, WorkEditsAndRunsStartGreyUntilAWorkAndAProgramEnableThem) {
  std::vector<int> commands;
  std::set<int> greyed;
  void *menu = LoadResourceMenu(&commands, &greyed);
  const std::set<int> workEdits = {IDM_WORK_SAVE,        IDM_WORK_MERGE,      IDM_WORK_ROTATE_MIRROR,
                                   IDM_WORK_MOVE,        IDM_WORK_OFFSET,     IDM_WORK_XYZ_CUT,
                                   IDM_WORK_THIN,        IDM_WORK_PAINT_ALL,  IDM_WORK_STRIP_PAINT,
                                   IDM_WORK_STRIP_PEN,   IDM_WORK_EMPHASIS,   IDM_REMOVED_VOLUME,
                                   IDM_WORK_BASIC_MODEL, IDM_WORK_DIFFERENCE_PAINT, IDM_PRINT,
                                   IDM_SAVE_IMAGE};
  const std::set<int> runs = {IDM_NC_REPORT,       IDM_NC_EDIT,      IDM_RUN_REAL,     IDM_RUN_SKIP,
                              IDM_RUN_RESULT,      IDM_FAST_RUN_SKIP, IDM_FAST_RUN_RESULT, IDM_RUN_TIP_PATH,
                              IDM_RUN_COMMAND_PATH, IDM_RUN_OPTIMIZE};
  std::set<int> both = workEdits;
  both.insert(runs.begin(), runs.end());
  EXPECT_EQ(greyed, both);
  for (int id : greyed) EnableMenuCommand(menu, id, 0);
  snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", "base.dmf");
  EnableWorkEditMenus(menu);
  // The selection enables the run commands (see the NC command tests).
  for (int id : runs) {
    EXPECT_EQ(IsTestMenuCommandEnabled(menu, id), 0) << id;
    EnableMenuCommand(menu, id, 1);
  }
  for (int id : commands) EXPECT_EQ(IsTestMenuCommandEnabled(menu, id), 1) << id;
}

TEST_F(MenuTest, WorkEditMenusFollowColourModeLevelsAndBasicModel) {
  const int always[] = {IDM_WORK_SAVE,     IDM_WORK_MERGE,       IDM_WORK_ROTATE_MIRROR, IDM_WORK_MOVE,
                        IDM_WORK_OFFSET,   IDM_WORK_XYZ_CUT,     IDM_WORK_THIN,          IDM_WORK_PAINT_ALL,
                        IDM_WORK_STRIP_PAINT, IDM_WORK_EMPHASIS, IDM_WORK_BASIC_MODEL,   IDM_PRINT,
                        IDM_SAVE_IMAGE,    IDM_MOD_PLUGIN_1};
  struct Case {
    int colorMode, keepReference;
    const char *basicModel;
    int stripPen, removedVolume, differencePaint;
  } cases[] = {
      {0, 1, "", 1, 1, 0},
      {1, 1, "base.dmf", 0, 1, 1},
      {0, 0, "base.dmf", 1, 0, 1},
  };
  static int fakeModule;
  for (const Case &c : cases) {
    SetUp();
    gModPlugins[0].module = reinterpret_cast<LibraryModule *>(&fakeModule);
    InsertTestMenuItem(Popup(1), 13, IDM_MOD_PLUGIN_1, "mod");
    for (int id : commands_) EnableMenuCommand(menu_, id, 0);
    EnableMenuCommand(menu_, IDM_MOD_PLUGIN_1, 0);
    gColorMode = c.colorMode;
    gKeepReferenceLayer = c.keepReference;
    snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", c.basicModel);
    EnableWorkEditMenus(menu_);
    for (int id : always) EXPECT_EQ(IsTestMenuCommandEnabled(menu_, id), 1) << id;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_WORK_STRIP_PEN), c.stripPen) << c.colorMode;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_REMOVED_VOLUME), c.removedVolume) << c.keepReference;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_WORK_DIFFERENCE_PAINT), c.differencePaint) << c.basicModel;
    // Loading is no work edit.
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_WORK_LOAD), 0);
    TearDown();
  }
}

// ---- the message file -----------------------------------------------------

class MessageFileTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetMessageFileState();
    ResetToolPanelState();
    gEnglishUi = 0;
  }
  void TearDown() override {
    ResetMessageFileState();
    ResetToolPanelState();
    gEnglishUi = 0;
    FreeTestMenus();
    ScratchFolderTest::TearDown();
  }
  void Open(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.mes"), text));
    OpenMessageFile();
    ASSERT_NE(gMessageFile, nullptr);
  }
  // A bar with "File" (Open, a separator, a nested "Recent" with One and
  // Two) and "Help" (About).
  void *SmallMenu() {
    void *bar = CreateTestMenu();
    void *file = AppendTestMenuPopup(bar, "ファイル");
    AppendTestMenuItem(file, 101, "開く");
    AppendTestMenuSeparator(file);
    void *recent = AppendTestMenuPopup(file, "最近");
    AppendTestMenuItem(recent, 102, "一");
    AppendTestMenuItem(recent, 103, "二");
    void *help = AppendTestMenuPopup(bar, "ヘルプ");
    AppendTestMenuItem(help, 104, "情報");
    return bar;
  }
  std::vector<std::string> Captions(void *bar) {
    void *file = MenuPopupAt(bar, 0), *recent = MenuPopupAt(file, 2), *help = MenuPopupAt(bar, 1);
    return {TestMenuTextAt(bar, 0),    TestMenuTextAt(file, 0),   TestMenuTextAt(file, 2),
            TestMenuTextAt(recent, 0), TestMenuTextAt(recent, 1), TestMenuTextAt(bar, 1),
            TestMenuTextAt(help, 0)};
  }
};

TEST_F(MessageFileTest, FoundInTheCurrentFolderItMakesTheInterfaceEnglish) {
  OpenMessageFile();
  EXPECT_EQ(gEnglishUi, 0);
  EXPECT_EQ(gMessageFile, nullptr);
  Open("[File]\n");
  EXPECT_EQ(gEnglishUi, 1);
}

// The file starts with the UTF-8 mark an editor puts in front: the first
// popup line is still a popup line, so no caption moves one place on.
TEST_F(MessageFileTest, MenuLinesByTheirFirstCharacters) {
  Open("\xEF\xBB\xBF[File]\n Open\n  Nested\nnot a menu line\n#comment\n\n [Brackets] stay\r\n");
  struct {
    int kind;
    const char *text;
  } expected[] = {{1, "File"}, {2, "Open"}, {3, "Nested"}, {2, "[Brackets] stay"}};
  char buffer[MESSAGE_LINE_SIZE] = "";
  for (const auto &e : expected) {
    EXPECT_EQ(ReadMessageLine(buffer), e.kind) << e.text;
    EXPECT_STREQ(buffer, e.text);
  }
  EXPECT_EQ(ReadMessageLine(buffer), 0);
  EXPECT_STREQ(buffer, "[Brackets] stay");  // the end leaves the last line
}

TEST_F(MessageFileTest, DataLinesSkipEmptyAndCommentLines) {
  Open("#title next\n\n\r\nTitle\n# more\n Lead\n");
  char buffer[MESSAGE_LINE_SIZE] = "";
  EXPECT_EQ(ReadMessageDataLine(buffer), 1);
  EXPECT_STREQ(buffer, "Title");
  EXPECT_EQ(ReadMessageDataLine(buffer), 1);
  EXPECT_STREQ(buffer, " Lead");
  EXPECT_EQ(ReadMessageDataLine(buffer), 0);
  EXPECT_STREQ(buffer, " Lead");
}

TEST_F(MessageFileTest, OverlongLineIsCutAndItsRestIsNoLineOfItsOwn) {
  // The rest of a long item line starts with a blank and would pass for an
  // item of its own.
  std::string item = " " + std::string(100, 'a') + " " + std::string(100, 'b') + "\n";
  Open(item + " Next\n");
  char buffer[MESSAGE_LINE_SIZE];
  EXPECT_EQ(ReadMessageLine(buffer), 2);
  EXPECT_EQ(std::string(buffer), std::string(80, 'a'));  // the marker blank and 80 characters
  EXPECT_EQ(ReadMessageLine(buffer), 2);
  EXPECT_STREQ(buffer, "Next");
}

TEST_F(MessageFileTest, TranslatesEveryCaptionThenTheLabelsAndClosesTheFile) {
  Open("[&File]\n &Open\n &Recent\n  One\n  Two\n[&Help]\n &About\n"
       "# palette\nCommands\n\nRset\nFt\n");
  void *bar = SmallMenu();
  TranslateMenus(bar);
  EXPECT_EQ(Captions(bar), (std::vector<std::string>{"&File", "&Open", "&Recent", "One", "Two", "&Help", "&About"}));
  EXPECT_STREQ(gCommandMenuLabels[0], "Commands");
  EXPECT_STREQ(gCommandMenuLabels[1], "Rset(&R)");
  EXPECT_STREQ(gCommandMenuLabels[2], "Ft  (&F)");
  EXPECT_STREQ(gCommandMenuLabels[3], "ｽﾞｰﾑ(&Z)");  // no line for it: the default stays
  EXPECT_STREQ(gCommandMenuLabels[20], "保存(&B)");
  const std::pair<int, const char *> columns[] = {
      {0, "Dia "}, {1, "C-r "}, {2, "E-w "}, {3, "F-h "}, {4, "BotA"}, {5, "SidA"}, {6, " H  "}, {7, "Len "},
      {8, "TopR"}, {9, "Cp-w"}, {10, " Lu "}, {11, " Lt "}, {12, " Ds "}, {17, "内高"}, {18, " Du "}};
  for (const auto &c : columns) EXPECT_STREQ(gToolParamLabels[c.first], c.second) << c.first;
  EXPECT_EQ(gMessageFile, nullptr);
}

TEST_F(MessageFileTest, ShortFileLeavesTheLastLineOnTheRest) {
  Open("[&File]\n &Open\n");
  void *bar = SmallMenu();
  TranslateMenus(bar);
  EXPECT_EQ(Captions(bar), (std::vector<std::string>{"&File", "&Open", "&Open", "&Open", "&Open", "&Open", "&Open"}));
  EXPECT_STREQ(gCommandMenuLabels[0], "メニュー");
  EXPECT_STREQ(gCommandMenuLabels[1], "初期(&R)");
}

TEST_F(MessageFileTest, EnglishMenuGivesEveryItemAMnemonicOfItsOwn) {
  Open(ReadWholeFile(TestDataPath("english/paxlom.mes")));
  std::vector<int> commands;
  void *bar = LoadResourceMenu(&commands);
  TranslateMenus(bar);
  EXPECT_EQ(TestMenuTextAt(bar, 7), std::string("&Help"));  // every line was read
  EXPECT_EQ(MnemonicFaults(bar), std::vector<std::string>{});
  EXPECT_EQ(KeysNotShown(bar), std::vector<std::string>{});
}

TEST_F(MessageFileTest, WithoutTheFileNothingChanges) {
  void *bar = SmallMenu();
  std::vector<std::string> before = Captions(bar);
  TranslateMenus(bar);
  EXPECT_EQ(Captions(bar), before);
  EXPECT_STREQ(gToolParamLabels[0], "直径");
  EXPECT_STREQ(gCommandMenuLabels[1], "初期(&R)");
}

}  // namespace
