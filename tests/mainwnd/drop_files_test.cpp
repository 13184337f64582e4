// Files dropped on the main window: their kind by suffix, and the commands
// the drop sends, in their fixed order, with the path each command finds.
#include "mainwnd/drop_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "defs/colors.h"
#include "defs/controller.h"
#include "defs/define_settings.h"  // gSoundOn
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/run_driver.h"  // gRunBusy
#include "nc/nc_source.h"
#include "test_support.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

const char *const kNoPlugins[3] = {nullptr, nullptr, nullptr};
const char *const kPlugin[3] = {nullptr, ".PXW;.XYZ", nullptr};

CommandLineEnvironment Environment(const char *const lists[3]) {
  CommandLineEnvironment env = {};
  for (int s = 0; s < 3; s++) env.loadSuffixes[s] = lists[s];
  return env;
}

TEST(DropKinds, SuffixDecidesWhateverTheCaseAndTheFolder) {
  std::string deep = "C:\\" + std::string(200, 'd') + "\\tools.TtL";
  struct Case {
    const char *name;
    const char *const *plugins;
    int kind;
  } cases[] = {
      {"C:\\SHOP\\MILL.MTL", kNoPlugins, DROP_MACHINE},
      {"fanuc.ctl", kNoPlugins, DROP_CONTROLLER},
      {deep.c_str(), kNoPlugins, DROP_TOOL_TABLE},
      {"my colours.Ctc", kNoPlugins, DROP_COLORS},
      {"w.dmf", kNoPlugins, DROP_WORK},
      {"w.DMFZ", kNoPlugins, DROP_WORK},
      {"part.stl", kNoPlugins, DROP_WORK},
      {"scan.pxw", kPlugin, DROP_WORK},
      {"scan.xyz", kPlugin, DROP_WORK},
      {"scan.pxw", kNoPlugins, DROP_NC},  // no plug-in loaded takes it
      {"O1234", kNoPlugins, DROP_NC},
      {"prog.nc", kNoPlugins, DROP_NC},
      {"w.dmf.bak", kNoPlugins, DROP_NC},
      {"C:\\TOOLS.TTL\\prog.tap", kNoPlugins, DROP_NC},  // a folder's suffix counts for nothing
      {"mtl", kNoPlugins, DROP_NC},
      {"C:\\\x83\x5C\x83\x74\x83\x67\\a.ctl", kNoPlugins, DROP_CONTROLLER},  // Shift-JIS folder name
  };
  for (const Case &c : cases) {
    CommandLineEnvironment env = Environment(c.plugins);
    EXPECT_EQ(ClassifyDroppedFile(c.name, &env), c.kind) << c.name;
  }
}

// What the main window was sent, with what the command found when it ran.
struct Sent {
  int id;
  int busy;
  int droppedWork;
  std::string path;
};
std::vector<Sent> gSent;
int gCtrl, gApplied, gRerendered;
// Commands whose handlers are built report; the others do not.
bool gReportDone = true;

const char *PathOf(int id) {
  switch (id) {
    case IDM_SELECT_MTL: return gMachineFilePath;
    case IDM_SELECT_CTL: return gControllerFilePath;
    case IDM_SELECT_TTL: return gToolTablePath;
    case IDM_WORK_LOAD: return gWorkFilePath;
    case IDM_WORK_BASIC_MODEL: return gBasicModelPath;
    case IDM_NC_SELECT: return gNcFilePath;
  }
  return "?";
}

void Record(void *, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  ASSERT_EQ(message, (uint32_t)JOB_WM_COMMAND);
  ASSERT_EQ(lParam, 0);
  int id = (int)wParam;
  gSent.push_back({id, gFileCommandBusy, gDroppedWorkLoaded, PathOf(id)});
  if (gReportDone) ReportCommandDone();
}
const CommandSink kRecorder = {Record, nullptr};

class DropFiles : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetMainWindowState();
    ResetViewState();
    ResetColorState();
    gSent.clear();
    gCtrl = gApplied = gRerendered = 0;
    gReportDone = true;
    gWorkState = 0;
    gSoundOn = 0;
    gEnglishUi = 1;
    strcpy(gMachineFilePath, "old.mtl");
    strcpy(gControllerFilePath, "old.ctl");
    strcpy(gToolTablePath, "old.ttl");
    gWindowSink = &kRecorder;
    gDropHooks.ctrlDown = [] { return gCtrl; };
    gDropHooks.applyColors = [] { gApplied++; };
    gDropHooks.rerenderView = [] { gRerendered++; };
  }
  void TearDown() override {
    gRunBusy = 0;
    gBlockHeld = 0;
    gWindowSink = nullptr;
    gDropHooks = DropHooks{};
    gWorkState = 0;
    ScratchFolderTest::TearDown();
  }
  void Drop(std::vector<std::string> names, const char *const *plugins = kNoPlugins) {
    std::vector<const char *> list;
    for (const std::string &n : names) list.push_back(n.c_str());
    CommandLineEnvironment env = Environment(plugins);
    TakeDroppedFiles(list.data(), (int)list.size(), &env);
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Sent &s : gSent) ids.push_back(s.id);
    return ids;
  }
};

TEST_F(DropFiles, DefinitionsThenWorkThenNcWhateverTheDropOrder) {
  Drop({"b.nc", "a.nc", "w.dmf", "t.ttl", "c.ctl", "m.mtl", "t2.ttl"});
  ASSERT_EQ(Ids(), (std::vector<int>{IDM_SELECT_MTL, IDM_SELECT_CTL, IDM_SELECT_TTL, IDM_WORK_LOAD, IDM_NC_SELECT}));
  const char *paths[] = {"m.mtl", "c.ctl", "t.ttl", "w.dmf", "b.nc"};  // the first of each kind
  for (size_t i = 0; i < gSent.size(); i++) {
    EXPECT_EQ(gSent[i].path, paths[i]);
    EXPECT_EQ(gSent[i].busy, 1) << paths[i];
  }
  // The NC selection knows that the work came with it, and asks nothing.
  EXPECT_EQ(gSent[3].droppedWork, 0);
  EXPECT_EQ(gSent[4].droppedWork, 1);
  EXPECT_EQ(gDroppedWorkLoaded, 0);
  EXPECT_EQ(gFileCommandBusy, 0);
  EXPECT_EQ(gRerendered, 0);
}

TEST_F(DropFiles, CtrlMakesAModelTheBasicModelOnlyWithAWork) {
  struct Case {
    const char *name;
    int ctrl, work;
    std::vector<int> ids;
  } cases[] = {
      {"ref.stl", 1, 0, {IDM_NC_SELECT}},  // neither a work nor an NC program
      {"ref.stl", 1, 1, {IDM_WORK_BASIC_MODEL, IDM_NC_SELECT}},
      {"ref.DMFZ", 1, 1, {IDM_WORK_BASIC_MODEL, IDM_NC_SELECT}},
      {"ref.stl", 0, 1, {IDM_WORK_LOAD, IDM_NC_SELECT}},
      {"scan.pxw", 1, 1, {IDM_WORK_LOAD, IDM_NC_SELECT}},  // a plug-in's model is always the work
  };
  for (const Case &c : cases) {
    gSent.clear();
    gCtrl = c.ctrl;
    gWorkState = c.work;
    Drop({c.name, "p.nc"}, kPlugin);
    EXPECT_EQ(Ids(), c.ids) << c.name << " ctrl " << c.ctrl << " work " << c.work;
    EXPECT_EQ(gSent.front().path, c.ids.size() > 1 ? c.name : "p.nc");
    // Only a work model loaded spares the NC selection its question.
    EXPECT_EQ(gSent.back().droppedWork, c.ids.front() == IDM_WORK_LOAD) << c.name;
  }
}

TEST_F(DropFiles, ColourFileRerendersTheViewReadOrNot) {
  ASSERT_TRUE(WriteWholeFile(Path("a.ctc"), "BACKGROUND COLOR BLACK\n"));
  Drop({Path("missing.ctc")});
  EXPECT_EQ(gApplied, 0);
  EXPECT_EQ(gRerendered, 1);
  EXPECT_EQ(gRerender, 1);
  EXPECT_EQ(gSkipPanelPaint, 1);
  EXPECT_TRUE(gSent.empty());

  Drop({Path("a.ctc"), Path("missing.ctc")});
  EXPECT_EQ(gApplied, 1);
  EXPECT_EQ(gRerendered, 2);
  EXPECT_EQ(gEditBackgroundColor, 0u);
}

TEST_F(DropFiles, ANameTooLongIsRefusedAndTheNextOfItsKindTaken) {
  std::string longest = std::string(252, 'a') + ".nc";  // 255 characters fit
  std::string tooLong = std::string(253, 'a') + ".nc";  // 256 do not
  Drop({tooLong, longest, "b.nc"});
  ASSERT_EQ(Ids(), std::vector<int>{IDM_NC_SELECT});
  EXPECT_EQ(gSent[0].path, longest);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "too long"), nullptr);

  gSent.clear();
  Drop({std::string(300, 'w') + ".dmf"});
  EXPECT_TRUE(gSent.empty());
  EXPECT_EQ(CountRecordedMessageBoxes(), 2);

  // The message shows the name's first 200 bytes, never half of "表"
  // (0x95 0x5C): 199 bytes and the lead byte would not be a character.
  std::string japanese = std::string(199, 'j');
  while (japanese.size() < 300) japanese += "\x95\x5C";
  Drop({japanese + ".nc"});
  ASSERT_EQ(CountRecordedMessageBoxes(), 3);
  const char *text = GetRecordedMessageBox(2)->text;
  std::string expected = "\n" + std::string(199, 'j') + "...";
  ASSERT_GE(strlen(text), expected.size());
  EXPECT_EQ(std::string(text + strlen(text) - expected.size()), expected);
}

// A folder is no file of any kind: taken as the NC program it replaced the
// program in use, ran as an empty one, and hid an NC program dropped after
// it. It is left out (its suffix counts for nothing) and the user told once.
TEST_F(DropFiles, AFolderIsNotTakenAndTheNextFileOfItsKindIs) {
  ASSERT_TRUE(CreateFolder(Path("\x89\xC1\x8D\x48 data").c_str()));  // "加工 data"
  ASSERT_TRUE(CreateFolder(Path("old.dmf").c_str()));
  Drop({Path("\x89\xC1\x8D\x48 data"), Path("old.dmf"), "w.stl", "p.nc"});
  ASSERT_EQ(Ids(), (std::vector<int>{IDM_WORK_LOAD, IDM_NC_SELECT}));
  EXPECT_EQ(gSent[0].path, "w.stl");
  EXPECT_EQ(gSent[1].path, "p.nc");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "folder"), nullptr);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "\x89\xC1\x8D\x48 data"), nullptr);

  gSent.clear();
  Drop({Path("old.dmf")});
  EXPECT_TRUE(gSent.empty());
  EXPECT_EQ(CountRecordedMessageBoxes(), 2);
}

TEST_F(DropFiles, ACommandNotThereYetLeavesThePathInUse) {
  gReportDone = false;
  gCommandReport.outcome = COMMAND_DONE;
  Drop({"new.ttl", "new.mtl"});
  EXPECT_EQ(Ids(), (std::vector<int>{IDM_SELECT_MTL, IDM_SELECT_TTL}));
  EXPECT_EQ(gSent[1].path, "new.ttl");  // the command was offered the file
  EXPECT_STREQ(gToolTablePath, "old.ttl");
  EXPECT_STREQ(gMachineFilePath, "old.mtl");
  EXPECT_EQ(gFileCommandBusy, 0);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);  // a drop is no step of a job

  gReportDone = true;
  Drop({"new.ctl"});
  EXPECT_STREQ(gControllerFilePath, "new.ctl");
}

TEST_F(DropFiles, ARunningOrPausedRunKeepsItsFilesAndItsWork) {
  // The run goes on with the tables, the work and the program it started
  // with; the menus that would change them are greyed meanwhile. Colours
  // change only the picture.
  ASSERT_TRUE(WriteWholeFile(Path("a.ctc"), "BACKGROUND COLOR BLACK\n"));
  struct Case {
    const char *what;
    int busy, held;
  } cases[] = {{"paused", 0, 1}, {"inside the run", 1, 0}};
  for (const Case &c : cases) {
    gSent.clear();
    gApplied = gRerendered = 0;
    gRunBusy = c.busy;
    gBlockHeld = c.held;
    strcpy(gNcFilePath, "run.nc");
    strcpy(gWorkFilePath, "run.dmf");
    Drop({"m.mtl", "c.ctl", "t.ttl", "w.dmf", "p.nc", Path("a.ctc")});
    EXPECT_TRUE(gSent.empty()) << c.what;
    EXPECT_STREQ(gMachineFilePath, "old.mtl") << c.what;
    EXPECT_STREQ(gControllerFilePath, "old.ctl") << c.what;
    EXPECT_STREQ(gToolTablePath, "old.ttl") << c.what;
    EXPECT_STREQ(gWorkFilePath, "run.dmf") << c.what;
    EXPECT_STREQ(gNcFilePath, "run.nc") << c.what;
    EXPECT_EQ(gFileCommandBusy, 0) << c.what;
    EXPECT_EQ(gApplied, 1) << c.what;
    EXPECT_EQ(gRerendered, 1) << c.what;
  }
  // Once the run has ended the same drop is taken.
  gRunBusy = gBlockHeld = 0;
  gSent.clear();
  Drop({"m.mtl", "c.ctl", "t.ttl", "w.dmf", "p.nc"});
  EXPECT_EQ(Ids(), (std::vector<int>{IDM_SELECT_MTL, IDM_SELECT_CTL, IDM_SELECT_TTL, IDM_WORK_LOAD, IDM_NC_SELECT}));
}

}  // namespace
