// The command table: every command id of the main window reaches its own
// handler, whatever the high word of wParam (1 for an accelerator, a control
// notification code); ids without a handler are not served; the handlers
// that are not built yet say so, in a message box from the menu and as a
// step not served in a batch job, and change nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../work/grid_test_support.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/plugin_loader.h"
#include "mainwnd/commands.h"
#include "mainwnd/sim_plugin_run.h"
#include "mainwnd/data_check_commands.h"
#include "mainwnd/edit_commands.h"
#include "mainwnd/hand_tool_commands.h"
#include "mainwnd/mouse_modes.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/output_commands.h"
#include "mainwnd/plugin_commands.h"
#include "mainwnd/settings_commands.h"
#include "mainwnd/view_keys.h"
#include "mainwnd/work_commands.h"
#include "mainwnd/work_define.h"
#include "test_support.h"

namespace {

// The ids of the command table with the handler each must reach.
struct Route {
  // Compared as a pointer with the handler of the table's entry. The routing test calls none of
  // the handlers through it, so a row can be checked without running its command.
  CommandHandler handler;
  const char *name;
  // Each id is written out singly because the lookup takes one id at a time. A handler may stand
  // in more than one row, as HandleCuttingRun does for 32774 to 32831 and again for 32881 and
  // 32882.
  std::vector<int> ids;
};
// The expected routing, kept apart from the table under test and shared by two tests: one goes
// through the ids listed here, the other through the ids that are absent. A new command needs its
// id here and a higher total in the first test, or both fail.
const std::vector<Route> &Routes() {
  static const std::vector<Route> routes = {
      {HandleVersionInfo, "version", {104}},
      {HandleExit, "exit", {105}},
      {HandleAutoResize, "auto resize", {122}},
      {HandleHandToolParams, "hand tools", {128}},
      {HandlePitch, "pitch", {138}},
      {HandleControlPoint, "control point", {154}},
      {HandleStartupState, "start-up state", {208}},
      {HandleShowCommandMenu, "command palette", {213}},
      {HandlePopupMouseMode, "view popup", {248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 261}},
      {HandleHelp, "help", {801}},
      {HandleNcSelect, "NC selection", {32771, 32772}},
      {HandleNcReport, "report", {32773}},
      {HandleCuttingRun, "cutting runs", {32774, 32775, 32776, 32777, 32778, 32831}},
      {HandleColorSettings, "colours", {32779}},
      {HandleSelectDefinitionFile, "definition files", {32781, 32782, 32783}},
      {HandleWorkLoad, "work load", {32784, 32785, 32850}},
      {HandleWorkSave, "work save", {32786}},
      {HandleWorkDefineTwoPoints, "two points", {32787}},
      {HandleWorkOffset, "offset", {32788}},
      {HandleWorkPaintAll, "paint all", {32789}},
      {HandleWorkStripPaint, "strip paint", {32790}},
      {HandleOutputNc, "NC output", {32793}},
      {HandleSound, "sound", {32794}},
      {HandlePathToggle, "path toggles", {32796, 32798, 32800}},
      {HandleExpandRate, "zoom rate", {32812}},
      {HandleNcEdit, "editor", {32813}},
      {HandlePrint, "print", {32815}},
      {HandleShowToolDialog, "tool browser", {32816}},
      {HandleWorkXyzCut, "XYZ cut", {32817}},
      {HandleDiscoloration, "discolouration", {32819}},
      {HandleWorkStripPen, "strip pen", {32820}},
      {HandleHomePage, "home page", {32821}},
      {HandleRemovedVolume, "removed volume", {32822}},
      {HandleWorkRotateMirror, "rotate or mirror", {32826}},
      {HandleWorkMove, "move", {32827}},
      {HandleShowAxes, "axes", {32828}},
      {HandleShowProgress, "progress bar", {32829}},
      {HandleRapidCheck, "rapid check", {32833, 32837, 32897}},
      {HandleArborCheck, "arbor check", {32838, 32839, 32874, 32880, 32898}},
      {HandleShowBoundaryBox, "boundary box", {32840}},
      {HandleOffsetTable, "offset tables", {32841, 32842}},
      {HandleColorMode, "colour mode", {32843, 32844}},
      {HandleFluteCheck, "flute check", {32845, 32846, 32847, 32899}},
      {HandleWorkBasicModel, "basic model", {32851}},
      {HandleBlockSkip, "block skip", {32852}},
      {HandleStopOption, "stop position", {32853, 32854, 32855, 32856, 32857}},
      {HandleSaveLevel, "save level", {32864, 32865, 32866}},
      {HandleDataLevel, "data level", {32867, 32868, 32869, 32870}},
      {HandleMesh, "mesh", {32872}},
      {HandleChipCheck, "chip check", {32875, 32876, 32877, 32900}},
      {HandleOptimizeDrawing, "display precision", {32879}},
      {HandleCuttingRun, "fast runs", {32881, 32882}},
      {HandleToolDisplay, "tool display", {32883}},
      {HandleWorkCoordinates, "work coordinates", {32884}},
      {HandleSaveImage, "save image", {32889}},
      {HandleDifferenceMode, "difference display", {32891, 32892}},
      {HandleWorkDifferencePaint, "difference paint", {32893}},
      {HandleWorkEmphasis, "emphasis", {32894}},
      {HandleWorkMerge, "merge", {32895}},
      {HandleWorkThin, "thin", {32896}},
      {HandleWorkDefineByOrigin, "define by origin", {32901}},
      {HandleModPlugin, "mod plug-ins", {32911, 32912, 32913}},
      {HandleDisableNcCom, "disable pxnccom", {32931}},
      {HandleSimPluginRun, "sim plug-ins", {32941, 32942, 32943}},
  };
  return routes;
}

class CommandTableTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetGridTestState();
    ResetCommandLineState();
    ResetPluginLoaderState();
    // Set after the resets, so none of them can overwrite it.
    gEnglishUi = 1;
  }
};

TEST_F(CommandTableTest, EveryIdReachesItsHandlerWhateverTheHighWord) {
  int count = 0;
  for (const Route &r : Routes()) {
    for (int id : r.ids) {
      const MainCommand *c = FindMainCommand(id);
      // An assertion that ends the test, since the next line reads through the pointer.
      ASSERT_NE(c, nullptr) << id << " " << r.name;
      EXPECT_EQ(c->handler, r.handler) << id << " " << r.name;
      count++;
    }
  }
  // Guards the list itself: a row dropped from it would otherwise just be checked no more. The
  // eleven view popup ids add 11, and an id entered twice would be counted twice.
  EXPECT_EQ(count, 115);  // the rows of the table, with its ranges spelt out
  // A built handler with a high word: the exit destroys the window.
  static int destroyed = 0;
  // The counter is static, so the lambda can raise it without a capture; the hook stands in for
  // the real destruction of a window.
  gCommandHooks.destroyWindow = [] { destroyed++; };
  intptr_t result = -1;
  // The value is 65536 + 105 = 65641. Only its low word, 105, may choose the command; a lookup by
  // the whole value would find nothing and return 0.
  EXPECT_EQ(DispatchMainCommand(nullptr, (1u << 16) | IDM_EXIT, 0, &result), 1);
  EXPECT_EQ(destroyed, 1);
  // The hooks are global, so the counting lambda is taken out again before other tests run.
  gCommandHooks = CommandHooks{};
}

TEST_F(CommandTableTest, IdsWithoutAHandlerAreNotServed) {
  std::set<int> known;
  for (const Route &r : Routes()) known.insert(r.ids.begin(), r.ids.end());
  // Covers every value a low word can have. The comparison works both ways: 103 must have no entry
  // and 104 must have one.
  for (int id = 0; id <= 0xFFFF; id++) {
    EXPECT_EQ(FindMainCommand(id) != nullptr, known.count(id) == 1) << id;
    // Served ids stop here, because dispatching them would run their real handlers.
    if (known.count(id)) continue;
    // An arbitrary mark: if it is still 7 after the call, the refused dispatch left the caller's
    // result alone.
    intptr_t result = 7;
    EXPECT_EQ(DispatchMainCommand(nullptr, (uintptr_t)id | (2u << 16), 0, &result), 0) << id;
    EXPECT_EQ(result, 7) << id;
  }
  // One count after the loop is enough, as a box shown for any refused id would still be recorded.
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// A job that sends the print command gets no box that would hold it.
TEST_F(CommandTableTest, PrintInAJobShowsNoBox) {
  gBatchMode = 1;
  // Empties the record, so the count below belongs to this dispatch alone.
  ClearRecordedMessageBoxes();
  intptr_t result = 0;
  DispatchMainCommand(nullptr, IDM_PRINT, 0, &result);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  // Batch mode is a global too and would otherwise carry over into later tests.
  gBatchMode = 0;
}

}  // namespace
