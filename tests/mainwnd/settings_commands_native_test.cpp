// The settings commands: what each sets, redraws and reports. The dialogs
// are answered through the commands' own dialog seam; the window's services
// are counted; the panel's boxes and the menu are the native recorders'.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "../defs/settings_reset.h"
#include "../work/grid_test_support.h"
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "app/menus.h"
#include "app/offset_dialogs.h"
#include "app/sounds.h"
#include "app/work_dialogs.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/edit_commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/run_driver.h"  // gRunBusy
#include "mainwnd/settings_commands.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"  // gBlockHeld
#include "port/port.h"
#include "view/info_panel.h"
#include "view/info_panel_record.h"
#include "view/input_state.h"
#include "view/render.h"
#include "view/shade.h"
#include "work/work_grid.h"

namespace {

// What the window was asked to do.
struct WindowCalls {
  // Counters grow by one for each call of their hook and start at zero through WindowCalls{}. The
  // two fields below hold the last argument instead, and start at -1 because 0 is a real request
  // to hide.
  int repaintView, repaintClient, restorePicture, axes, triad, toolRedraw, brushes, front;
  int palette = -1, browser = -1;  // the last show asked for
};
// Kept at namespace scope because the hooks are lambdas without captures, which can reach only
// objects of static storage.
WindowCalls gCalls;

// The dialogs' answers: OK or Cancel, and the ids asked for.
int gAnswer = 0;
// Zero means that no dialog has been opened since the last reset, which is how a test shows that a
// command refused to open one.
int gLastDialog = 0;
// The offset table kind at the moment a dialog opened, or -1 when Answer has not run.
int32_t gOffsetKindSeen = -1;
// Stands in for the dialogs reached through gSettingsDialogs. It copies gOffsetTableKind while the
// dialog would be open, which proves that the command chose the table before opening it and not
// afterwards.
int Answer(WindowHandle, int32_t id) {
  gLastDialog = id;
  gOffsetKindSeen = gOffsetTableKind;
  return gAnswer;
}
// The work dialogs' responder has a different signature, without a window. It shares gAnswer and
// gLastDialog with Answer but leaves gOffsetKindSeen alone.
int AnswerWork(int id) {
  gLastDialog = id;
  return gAnswer;
}

// SetUp builds the test menu from this list alone, so a command whose check mark or enabled state
// is asserted needs its id here.
const int kMenuIds[] = {
    IDM_RAPID_CHECK_OFF,    IDM_RAPID_CHECK_ABORT,   IDM_RAPID_CHECK_PAUSE,  IDM_ARBOR_CHECK_OFF,
    IDM_ARBOR_CHECK_COMPUTE, IDM_ARBOR_CHECK_FORCE,  IDM_ARBOR_CHECK_ABORT,  IDM_ARBOR_CHECK_PAUSE,
    IDM_FLUTE_CHECK_OFF,    IDM_FLUTE_CHECK_COMPUTE, IDM_FLUTE_CHECK_ABORT,  IDM_FLUTE_CHECK_PAUSE,
    IDM_CHIP_CHECK_OFF,     IDM_CHIP_CHECK_COMPUTE,  IDM_CHIP_CHECK_ABORT,   IDM_CHIP_CHECK_PAUSE,
    IDM_STOP_NONE,          IDM_STOP_M00,            IDM_STOP_M01,           IDM_STOP_SINGLE,
    IDM_STOP_DEFINED,       IDM_SAVE_LEVEL_1,        IDM_SAVE_LEVEL_2,       IDM_SAVE_LEVEL_3,
    IDM_DATA_LEVEL_1,       IDM_DATA_LEVEL_2,        IDM_DATA_LEVEL_3,       IDM_DATA_LEVEL_4,
    IDM_COLOR_BY_PEN,       IDM_COLOR_BY_DIRECTION,  IDM_REMOVED_VOLUME,     IDM_SOUND,
    IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS, IDM_WORK_STRIP_PEN,     IDM_SHOW_COMMAND_MENU,
    IDM_SHOW_TOOL_DIALOG,
};

// A test sets the globals and gAnswer, sends a command id through Command, and then reads the
// results: the changed globals, the hook counts in gCalls, the recorded panel and message boxes,
// the menu marks, and the reported outcome and reason. A dialog's own edits are not simulated, so
// a test writes the values the dialog would have left before it sends the command.
class SettingsCommandsTest : public ScratchFolderTest {
 protected:
  // The resets come first, because the values set after them, such as the English texts and the
  // pen colour mode, are settings that a later reset could overwrite.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetAllSettings();
    ResetControllerState();
    ResetGridTestState();
    ResetMainWindowState();
    ResetSoundState();
    // The panel and message texts compared below are the English ones.
    gEnglishUi = 1;
    // The colour mode test depends on this start value: its first command asks for the mode that
    // is already set.
    gColorMode = COLOR_MODE_TOOL_PEN;
    gCalls = WindowCalls{};
    gAnswer = 0;
    gLastDialog = 0;
    gOffsetKindSeen = -1;
    // The dialog entries all get the same responder, so a test tells them apart by the id in
    // gLastDialog.
    gSettingsDialogs = SettingsDialogs{Answer, Answer, Answer};
    SetWorkDialogResponder(AnswerWork);
    // The hooks only count or note their argument and draw nothing. Flags that a command sets for
    // the next repaint therefore stay readable after it.
    gEditCommandHooks.repaintView = [] { gCalls.repaintView++; };
    gCommandHooks.redrawToolAtControlPoint = [] { gCalls.toolRedraw++; };
    gCommandHooks.bringToFront = [] { gCalls.front++; };
    gSettingsCommandHooks.repaintClient = [] { gCalls.repaintClient++; };
    gSettingsCommandHooks.restoreViewPicture = [] { gCalls.restorePicture++; };
    gSettingsCommandHooks.drawAxes = [] { gCalls.axes++; };
    gSettingsCommandHooks.drawTriad = [] { gCalls.triad++; };
    gSettingsCommandHooks.rebuildPenBrushes = [] { gCalls.brushes++; };
    gSettingsCommandHooks.showCommandMenu = [](int show) { gCalls.palette = show; };
    gSettingsCommandHooks.showToolBrowser = [](int show) { gCalls.browser = show; };
    // Boxes apart, so that each can be found in the panel's log.
    gPanelRectsWorkValues[0] = ScreenRect{10, 400, 130, 418};
    gPanelRectControlPoint = ScreenRect{10, 40, 130, 58};
    gPanelRectDCode = ScreenRect{10, 200, 50, 218};
    gPanelRectHCode = ScreenRect{50, 200, 90, 218};
    gPanelRectWorkpiece = ScreenRect{90, 200, 130, 218};
    // Empties the log before the test starts, so that Raised finds only boxes drawn by the test's
    // own commands.
    ClearRecordedPanelBoxes();
    menu_ = CreateTestMenu();
    for (int id : kMenuIds) AppendTestMenuItem(menu_, id, "item");
    // The commands reach the menu through this global, while the checks use menu_; both must name
    // the same menu.
    gMainMenu = menu_;
  }
  // The global menu pointer is cleared before the menus are freed, so it never points at a freed
  // one. The hooks and responders go back to their defaults so that later tests in the same
  // process do not call into this fixture's functions, and the base class comes last, mirroring
  // SetUp.
  void TearDown() override {
    gMainMenu = nullptr;
    FreeTestMenus();
    gCommandHooks = CommandHooks{};
    gSettingsCommandHooks = SettingsCommandHooks{};
    gEditCommandHooks = EditCommandHooks{};
    ResetSettingsDialogs();
    SetWorkDialogResponder(nullptr);
    SetOpenFileResponder(nullptr);
    ResetSoundState();
    ResetControllerState();
    ResetGridTestState();
    ResetAllSettings();
    ScratchFolderTest::TearDown();
  }
  // Runs the command as a job step would; its outcome in outcome_, reason_.
  void Command(int id) {
    // The report is opened before the command runs, and its outcome and reason are copied before
    // EndCommandReport closes it. The copies go into members because ASSERT_TRUE needs a function
    // that returns void.
    BeginCommandReport();
    // Starting at -1 makes the check for 0 prove that the dispatcher stored a result.
    intptr_t result = -1;
    // A failed assertion leaves only this helper. The test itself goes on, with outcome_ and
    // reason_ still holding the values of the command before.
    ASSERT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, 0, &result)) << id;
    EXPECT_EQ(result, 0) << id;
    outcome_ = gCommandReport.outcome;
    reason_ = gCommandReport.reason;
    EndCommandReport();
  }
  int Checked(int id) { return IsTestMenuCommandChecked(menu_, id); }
  // The last text drawn in the box, raised; "" when none was.
  static std::string Raised(const ScreenRect &box) {
    // A box is looked up by its exact rectangle, so two boxes with the same rectangle could not be
    // told apart. A box that was never drawn shows up in the caller as a text mismatch against the
    // empty string.
    const RecordedPanelBox *b = FindPanelBox(box);
    if (!b) return "";
    EXPECT_EQ(b->style, PANEL_RAISED);
    return b->text;
  }

  void *menu_ = nullptr;
  int outcome_ = 0;
  std::string reason_;
};

// Covers the settings where one command picks one value out of a group. Only the mark of the
// chosen item is checked, not that the marks of its neighbours are gone.
TEST_F(SettingsCommandsTest, SelectionsSetTheirGlobalAndTheCheckMark) {
  struct Case {
    int id;
    int32_t *global;
    int32_t value;
  } cases[] = {
      {IDM_RAPID_CHECK_ABORT, &gRapidCutCheck, 1},   {IDM_RAPID_CHECK_PAUSE, &gRapidCutCheck, 2},
      {IDM_RAPID_CHECK_OFF, &gRapidCutCheck, 0},     {IDM_ARBOR_CHECK_COMPUTE, &gArborCheck, 1},
      {IDM_ARBOR_CHECK_FORCE, &gArborCheck, 2},      {IDM_ARBOR_CHECK_ABORT, &gArborCheck, 3},
      {IDM_ARBOR_CHECK_PAUSE, &gArborCheck, 4},      {IDM_ARBOR_CHECK_OFF, &gArborCheck, 0},
      {IDM_FLUTE_CHECK_COMPUTE, &gHeightCheck, 1},   {IDM_FLUTE_CHECK_ABORT, &gHeightCheck, 2},
      {IDM_FLUTE_CHECK_PAUSE, &gHeightCheck, 3},     {IDM_FLUTE_CHECK_OFF, &gHeightCheck, 0},
      {IDM_CHIP_CHECK_COMPUTE, &gChipWidthCheck, 1}, {IDM_CHIP_CHECK_ABORT, &gChipWidthCheck, 2},
      {IDM_CHIP_CHECK_PAUSE, &gChipWidthCheck, 3},   {IDM_CHIP_CHECK_OFF, &gChipWidthCheck, 0},
      {IDM_STOP_M00, &gStopOption, 1},               {IDM_STOP_M01, &gStopOption, 2},
      {IDM_STOP_SINGLE, &gStopOption, 3},            {IDM_STOP_DEFINED, &gStopOption, 4},
      {IDM_STOP_NONE, &gStopOption, 0},              {IDM_SAVE_LEVEL_1, &gDmfSaveLevel, 1},
      {IDM_SAVE_LEVEL_3, &gDmfSaveLevel, 3},         {IDM_SAVE_LEVEL_2, &gDmfSaveLevel, 2},
  };
  for (const Case &c : cases) {
    *c.global = -5;
    // The global starts at -5, which no row expects, so a command that writes nothing fails even
    // where the expected value is 0.
    Command(c.id);
    EXPECT_EQ(*c.global, c.value) << c.id;
    EXPECT_EQ(Checked(c.id), 1) << c.id;
    EXPECT_EQ(outcome_, COMMAND_DONE) << c.id;
  }
}

// The four levels are the combinations of two layers: both, reference only, line numbers only,
// none. The removed volume item is enabled exactly when the reference layer is kept, and the
// watch-cell mouse mode survives only with the line number layer; without it the mode falls back
// to rotating.
TEST_F(SettingsCommandsTest, DataLevelsChooseTheLayersTheRemovedVolumeAndTheMouseMode) {
  struct Case {
    int id;
    int reference, lineNumbers, removedVolume, mouseMode;
  } cases[] = {
      {IDM_DATA_LEVEL_1, 1, 1, 1, MOUSE_MODE_WATCH_CELL},
      {IDM_DATA_LEVEL_2, 1, 0, 1, MOUSE_MODE_ROTATE},
      {IDM_DATA_LEVEL_3, 0, 1, 0, MOUSE_MODE_WATCH_CELL},
      {IDM_DATA_LEVEL_4, 0, 0, 0, MOUSE_MODE_ROTATE},
  };
  for (const Case &c : cases) {
    // Each row starts in the mode that may have to be given up, so the rows expecting rotation
    // show that the command changed it.
    gMouseMode = MOUSE_MODE_WATCH_CELL;
    // Puts the item in the opposite of the expected state, so the check below passes only if the
    // command itself enabled or disabled it.
    EnableMenuCommand(menu_, IDM_REMOVED_VOLUME, !c.removedVolume);
    Command(c.id);
    EXPECT_EQ(gKeepReferenceLayer, c.reference) << c.id;
    EXPECT_EQ(gKeepLineNumberLayer, c.lineNumbers) << c.id;
    EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_REMOVED_VOLUME), c.removedVolume) << c.id;
    EXPECT_EQ(gMouseMode, c.mouseMode) << c.id;
    EXPECT_EQ(Checked(c.id), 1) << c.id;
  }
}

TEST_F(SettingsCommandsTest, ColourModeChangesOnlyWhenItDiffers) {
  // Already by pen: nothing rebuilt, the menu not refreshed.
  CheckMenuCommand(menu_, IDM_COLOR_BY_PEN, 0);
  Command(IDM_COLOR_BY_PEN);
  EXPECT_EQ(gColorMode, COLOR_MODE_TOOL_PEN);
  EXPECT_EQ(gCalls.brushes, 0);
  EXPECT_EQ(Checked(IDM_COLOR_BY_PEN), 0);
  EXPECT_EQ(outcome_, COMMAND_DONE);

  // No work: the brushes follow, the view is not drawn.
  Command(IDM_COLOR_BY_DIRECTION);
  EXPECT_EQ(gColorMode, COLOR_MODE_CUT_SIDE);
  EXPECT_EQ(gCalls.brushes, 1);
  EXPECT_EQ(gCalls.repaintView, 0);
  EXPECT_EQ(Checked(IDM_COLOR_BY_DIRECTION), 1);
  // With colouring by direction, the ramp at SHADE_RAMP_PENS takes the up-cut colour instead of a
  // tool pen's.
  EXPECT_EQ(GetRampColour(SHADE_RAMP_PENS), gUpCutColor);

  // With a work: drawn again from the grid; pens can be stripped again.
  gWorkState = 1;
  // Both flags are cleared first, so finding them at 1 afterwards shows that this command set
  // them.
  gRerender = gSkipPanelPaint = 0;
  // Greyed by hand so that the return to pen colours has something to enable.
  EnableMenuCommand(menu_, IDM_WORK_STRIP_PEN, 0);
  Command(IDM_COLOR_BY_PEN);
  EXPECT_EQ(gColorMode, COLOR_MODE_TOOL_PEN);
  EXPECT_EQ(gCalls.brushes, 2);
  EXPECT_EQ(gCalls.repaintView, 1);
  EXPECT_EQ(gRerender, 1);
  EXPECT_EQ(gSkipPanelPaint, 1);
  EXPECT_EQ(IsTestMenuCommandEnabled(menu_, IDM_WORK_STRIP_PEN), 1);
  EXPECT_EQ(Checked(IDM_COLOR_BY_PEN), 1);
}

// The outcome follows the dialog's answer and not the range: OK with upper 1 below lower 2 still
// reports done although nothing is redrawn.
TEST_F(SettingsCommandsTest, DiscolourationRedrawsOnlyAValidRangeAfterOk) {
  struct Case {
    int answer;
    float upper, lower;
    int repaints, outcome;
  } cases[] = {
      {1, 5.0f, 2.0f, 1, COMMAND_DONE},
      {1, 2.0f, 2.0f, 1, COMMAND_DONE},   // a single height is a range
      {1, 1.0f, 2.0f, 0, COMMAND_DONE},   // upper below lower: the view stays
      {0, 5.0f, 2.0f, 0, COMMAND_FAILED},  // cancelled
  };
  for (const Case &c : cases) {
    // Reset for each row, because the expected count is per command and not a running total.
    gCalls.repaintView = 0;
    gAnswer = c.answer;
    gDiscolorationUpper = c.upper;
    gDiscolorationLower = c.lower;
    Command(IDM_DISCOLORATION);
    EXPECT_EQ(gLastDialog, 217);
    EXPECT_EQ(gCalls.repaintView, c.repaints) << c.upper << " " << c.lower << " " << c.answer;
    EXPECT_EQ(outcome_, c.outcome) << c.upper << " " << c.lower << " " << c.answer;
  }
  // The colour settings: drawn again after OK only.
  gCalls.repaintView = 0;
  gAnswer = 0;
  Command(IDM_COLOR_SETTINGS);
  EXPECT_EQ(gLastDialog, 218);
  EXPECT_EQ(gCalls.repaintView, 0);
  EXPECT_EQ(outcome_, COMMAND_FAILED);
  gAnswer = 1;
  Command(IDM_COLOR_SETTINGS);
  EXPECT_EQ(gCalls.repaintView, 1);
  EXPECT_EQ(outcome_, COMMAND_DONE);
}

TEST_F(SettingsCommandsTest, PitchTakesEffectAtOnceOnlyWithoutAWork) {
  // No work: the new pitch at once, with its cell area.
  gWorkPitch = 1.0;
  // The dialog edits gWorkPitchSetting, while gWorkPitch is the pitch in use. The responder edits
  // nothing, so the test stores the new setting itself.
  gWorkPitchSetting = 0.5;
  gAnswer = 1;
  Command(IDM_PITCH);
  EXPECT_EQ(gLastDialog, 139);
  EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
  // The cell area is the square of the pitch, 0.5 x 0.5 = 0.25, and has to change together with
  // it.
  EXPECT_DOUBLE_EQ(gCellArea, 0.25);
  EXPECT_EQ(Raised(gPanelRectsWorkValues[0]), "\tPitch:0.500\t");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(outcome_, COMMAND_DONE);

  // A work of another pitch: told, the panel keeps the work's pitch.
  gWorkState = 1;
  gWorkPitch = 2.0;
  // Matches the pitch of 2.0 set above, so an unwanted update from the new setting 0.25 would show
  // in both values.
  gCellArea = 4.0;
  gWorkPitchSetting = 0.25;
  Command(IDM_PITCH);
  EXPECT_DOUBLE_EQ(gWorkPitch, 2.0);
  EXPECT_DOUBLE_EQ(gCellArea, 4.0);
  EXPECT_EQ(Raised(gPanelRectsWorkValues[0]), "\tPitch:2.000\t");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Work pitch is reflected, When redefining work.");
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");

  // The same pitch: nothing to tell.
  ClearRecordedMessageBoxes();
  gWorkPitchSetting = 2.0;
  Command(IDM_PITCH);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  // Cancelled: the box is raised again all the same.
  gWorkState = 0;
  gAnswer = 0;
  // Differs from the pitch in use, so a command that took the setting over in spite of Cancel
  // would be noticed.
  gWorkPitchSetting = 0.1;
  ClearRecordedPanelBoxes();
  Command(IDM_PITCH);
  EXPECT_DOUBLE_EQ(gWorkPitch, 2.0);
  EXPECT_EQ(Raised(gPanelRectsWorkValues[0]), "\tPitch:2.000\t");
  EXPECT_EQ(outcome_, COMMAND_FAILED);
}

// A kind of -1 marks the rows whose dialog has no offset table; for them the kind seen is not
// compared.
TEST_F(SettingsCommandsTest, PanelButtonsAreRaisedAgainAfterTheirDialog) {
  struct Case {
    int id, dialog, kind;
    const ScreenRect *box;
    const char *text;
  } cases[] = {
      {IDM_D_OFFSETS, 234, 0, &gPanelRectDCode, "\tD-Code"},
      {IDM_H_OFFSETS, 234, 1, &gPanelRectHCode, "\tH-Code"},
      {IDM_WORK_COORDINATES, 263, -1, &gPanelRectWorkpiece, "\tWorkpiece"},
      {IDM_CONTROL_POINT, 155, -1, &gPanelRectControlPoint, "\tControl Point"},
  };
  // Both answers run through the same rows: the outcome differs, but the box must be raised either
  // way, or the button would stay pressed after Cancel.
  for (int answer : {0, 1}) {
    for (const Case &c : cases) {
      ClearRecordedPanelBoxes();
      gAnswer = answer;
      // Neither table has kind 7, so the command has to set 0 or 1 itself before its dialog opens.
      gOffsetTableKind = 7;
      Command(c.id);
      EXPECT_EQ(gLastDialog, c.dialog) << c.text;
      if (c.kind >= 0) {
        EXPECT_EQ(gOffsetKindSeen, c.kind) << c.text;
      }
      EXPECT_EQ(Raised(*c.box), c.text) << c.text << " answer " << answer;
      EXPECT_EQ(outcome_, answer ? COMMAND_DONE : COMMAND_FAILED) << c.text;
    }
  }
}

// The panel's D box posts its command while a run is paused too, when the
// menu item is grey: the run keeps its radius offsets. The H table is open
// to a pause.
TEST_F(SettingsCommandsTest, RadiusOffsetsWaitForTheRunToEnd) {
  // One row holds a block without a busy run and the other is busy without a held block, so each
  // flag must be enough on its own to keep the D table shut.
  struct Run {
    int32_t busy, held;
  } runs[] = {{0, 1}, {1, 0}};
  for (const Run &r : runs) {
    gRunBusy = r.busy;
    gBlockHeld = r.held;
    gAnswer = 1;
    gLastDialog = 0;
    ClearRecordedPanelBoxes();
    Command(IDM_D_OFFSETS);
    // No dialog was opened although the answer stood ready as OK. The box is still raised and the
    // command reports failure.
    EXPECT_EQ(gLastDialog, 0) << r.busy << r.held;
    EXPECT_EQ(Raised(gPanelRectDCode), "\tD-Code");
    EXPECT_EQ(outcome_, COMMAND_FAILED);
    // Sent in the same state as the refused command above, to show that the block applies to the
    // radius offsets alone.
    Command(IDM_H_OFFSETS);
    EXPECT_EQ(gLastDialog, 234);
  }
  // Cleared by hand so that neither flag carries over into a later test.
  gRunBusy = gBlockHeld = 0;
}

TEST_F(SettingsCommandsTest, ControlPointRedrawsTheViewOnlyAfterOk) {
  gControlPoint[0] = 1.0;
  gControlPoint[1] = 2.0;
  gControlPoint[2] = 3.0;
  gAnswer = 0;
  Command(IDM_CONTROL_POINT);
  EXPECT_EQ(gCalls.restorePicture, 0);
  // Counts cannot be negative, so a sum of zero means that neither the triad nor the tool was
  // drawn.
  EXPECT_EQ(gCalls.triad + gCalls.toolRedraw, 0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 3.0);

  // OK without a work: the picture back and the triad, no tool.
  gAnswer = 1;
  Command(IDM_CONTROL_POINT);
  EXPECT_EQ(gCalls.restorePicture, 1);
  EXPECT_EQ(gCalls.triad, 1);
  EXPECT_EQ(gCalls.toolRedraw, 0);
  EXPECT_DOUBLE_EQ(gControlPoint[0], 1.0);

  // With a work and the tool shown: the tool is drawn at the point.
  gWorkState = 1;
  // The tool needs both conditions, a work and its display switched on. The command before this
  // one had no work and drew the triad without the tool.
  gToolDisplay = 1;
  // The counters are not reset between the commands, so the picture count of 2 includes the one
  // restored before.
  Command(IDM_CONTROL_POINT);
  EXPECT_EQ(gCalls.restorePicture, 2);
  EXPECT_EQ(gCalls.toolRedraw, 1);
}

// These commands are checked only for opening the right dialog and passing its answer on. A
// cancelled dialog must also give its reason, which is what a job step would report.
TEST_F(SettingsCommandsTest, OptionDialogsReportTheirAnswer) {
  struct Case {
    int id, dialog;
  } cases[] = {{IDM_AUTO_RESIZE, 127}, {IDM_STARTUP_STATE, 207}, {IDM_EXPAND_RATE, 162}, {IDM_BLOCK_SKIP, 236}};
  for (const Case &c : cases) {
    for (int answer : {0, 1}) {
      gAnswer = answer;
      Command(c.id);
      EXPECT_EQ(gLastDialog, c.dialog);
      EXPECT_EQ(outcome_, answer ? COMMAND_DONE : COMMAND_FAILED) << c.id;
      if (!answer) {
        EXPECT_EQ(reason_, "cancelled");
      }
    }
  }
}

TEST_F(SettingsCommandsTest, SoundOffStopsWhatIsPlayingAndOnLoadsTheBank) {
  // The one sound file in the scratch folder, there so that switching sound on has something to
  // load for gSoundWorkset.
  ASSERT_TRUE(WriteWholeFile(Path("workset.wav"), "RIFF"));
  gSoundOn = 1;
  // The stop count is compared with its value before the command, so the test does not depend on
  // where the counter starts.
  int stops = CountSoundStops();
  Command(IDM_SOUND);
  EXPECT_EQ(gSoundOn, 0);
  EXPECT_EQ(CountSoundStops(), stops + 1);
  EXPECT_EQ(Checked(IDM_SOUND), 0);
  EXPECT_EQ(gSoundsLoaded, 0);
  Command(IDM_SOUND);
  EXPECT_EQ(gSoundOn, 1);
  EXPECT_EQ(gSoundsLoaded, 1);
  EXPECT_NE(gSoundWorkset, nullptr);
  EXPECT_EQ(Checked(IDM_SOUND), 1);
  // Still one stop in total: switching sound on loads the bank but stops nothing.
  EXPECT_EQ(CountSoundStops(), stops + 1);
}

// Each flag starts at 1 and is switched off and on again, so both directions are covered and the
// flag ends where it began. The hooks that tell whether the palette and the browser are shown are
// not set here, and their flags must flip all the same.
TEST_F(SettingsCommandsTest, TogglesFlipTheirFlagBothWays) {
  struct Case {
    int id;
    int32_t *flag;
  } cases[] = {
      {IDM_PATH_WHILE_CUTTING, &gPathWhileCutting}, {IDM_PATH_WITH_RESULT, &gPathWithResult},
      {IDM_PATH_POINTS, &gConstructionPointDisplay}, {IDM_SHOW_BOUNDARY_BOX, &gBoundaryBox},
      {IDM_SHOW_PROGRESS, &gProgressBar},           {IDM_MESH, &gMeshMode},
      {IDM_OPTIMIZE_DRAWING, &gOptimizeDrawing},    {IDM_SHOW_AXES, &gBasicAxis},
      {IDM_SHOW_COMMAND_MENU, &gShowCommandMenu},   {IDM_SHOW_TOOL_DIALOG, &gShowToolDialog},
  };
  for (const Case &c : cases) {
    *c.flag = 1;
    Command(c.id);
    EXPECT_EQ(*c.flag, 0) << c.id;
    Command(c.id);
    EXPECT_EQ(*c.flag, 1) << c.id;
    EXPECT_EQ(outcome_, COMMAND_DONE) << c.id;
  }
  // Their windows followed; axes off restore the picture, on draw them.
  EXPECT_EQ(gCalls.palette, 1);
  EXPECT_EQ(gCalls.browser, 1);
  // One off and one on make one call each: restoring the picture removes the axes, and drawing
  // them brings them back.
  EXPECT_EQ(gCalls.restorePicture, 1);
  EXPECT_EQ(gCalls.axes, 1);
  // No work: the mesh and the drawing step leave the view alone.
  EXPECT_EQ(gCalls.repaintView, 0);
}

// The start-up dialog sets the two window flags for the next start and
// leaves the windows as they are: the menu then acts on what is on the
// screen, not on the flag.
TEST_F(SettingsCommandsTest, PaletteAndBrowserToggleFromWhatIsShown) {
  // Static so that the lambdas below can read them without a capture. The loop changes them
  // through the pointers in the table.
  static int paletteShown, browserShown;
  gSettingsCommandHooks.isCommandMenuShown = [] { return paletteShown; };
  gSettingsCommandHooks.isToolBrowserShown = [] { return browserShown; };
  struct Case {
    int id;
    int32_t *flag;
    int *shown;
    int *call;
  } cases[] = {{IDM_SHOW_COMMAND_MENU, &gShowCommandMenu, &paletteShown, &gCalls.palette},
               {IDM_SHOW_TOOL_DIALOG, &gShowToolDialog, &browserShown, &gCalls.browser}};
  for (const Case &c : cases) {
    for (int shown = 0; shown <= 1; shown++) {
      *c.shown = shown;
      *c.flag = shown ? 0 : 1;  // as the start-up dialog left it
      *c.call = -1;
      // Flag and screen disagree on purpose. With the window shown and the flag 0, the command
      // must hide it and leave 0; merely flipping the flag would give 1 and ask to show a window
      // that is already there.
      Command(c.id);
      EXPECT_EQ(*c.call, shown ? 0 : 1) << c.id << " shown " << shown;
      EXPECT_EQ(*c.flag, shown ? 0 : 1) << c.id << " shown " << shown;
      EXPECT_EQ(Checked(c.id), shown ? 0 : 1) << c.id << " shown " << shown;
    }
  }
}

// A repaint needs two things: a change to the permanent mode and a difference on the screen.
// Asking for the current mode again changes nothing.
TEST_F(SettingsCommandsTest, DifferenceModeChangesOnlyFromTheOther) {
  gDifferenceMode = 0;
  Command(IDM_DIFFERENCE_TEMPORARY);
  EXPECT_EQ(gDifferenceMode, 0);
  gDifferenceShown = 1;
  Command(IDM_DIFFERENCE_ALWAYS);
  EXPECT_EQ(gDifferenceMode, 1);
  EXPECT_EQ(gCalls.repaintView, 1);
  EXPECT_EQ(Checked(IDM_DIFFERENCE_ALWAYS), 1);
  Command(IDM_DIFFERENCE_ALWAYS);
  EXPECT_EQ(gCalls.repaintView, 1);  // already so
  Command(IDM_DIFFERENCE_TEMPORARY);
  EXPECT_EQ(gDifferenceMode, 0);
  gDifferenceShown = 0;
  Command(IDM_DIFFERENCE_ALWAYS);
  // The count has been running since the first change, so it also shows that going back to the
  // temporary mode drew nothing, although a difference was still shown then.
  EXPECT_EQ(gCalls.repaintView, 1);  // nothing shown to draw again
}

// A dropped controller file is read without a dialog; the window comes to
// the front and is drawn again.
TEST_F(SettingsCommandsTest, DefinitionFileFromADropIsReadWithoutADialog) {
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s", Path("shop.ctl").c_str());
  // With this flag set, the command takes the path already in gControllerFilePath instead of
  // asking for one. It clears the flag itself, which is why the second half of the test has to set
  // it again.
  gFileCommandBusy = 1;
  // This responder must not run; if a dialog is asked for, it fails the test and answers as
  // cancelled.
  SetOpenFileResponder([](int, char *, size_t, int *) -> int {
    ADD_FAILURE() << "no dialog for a dropped file";
    return 0;
  });
  Command(IDM_SELECT_CTL);
  EXPECT_EQ(gFileCommandBusy, 0);
  EXPECT_EQ(gCalls.front, 1);
  EXPECT_EQ(gControllerFileStatus, 1);
  // The number after the slash in the UNIT line becomes the units per millimetre, so 1/10000 reads
  // as 10000.
  EXPECT_EQ(gUnitsPerMm, 10000);
  EXPECT_EQ(gCalls.repaintClient, 1);
  EXPECT_EQ(outcome_, COMMAND_DONE);

  // A file that is not there: read as missing, and said so.
  snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s", Path("gone.ctl").c_str());
  gFileCommandBusy = 1;
  Command(IDM_SELECT_CTL);
  // The status tells the two results apart: 1 for a file that was read and -1 for one that could
  // not be.
  EXPECT_EQ(gControllerFileStatus, -1);
  EXPECT_EQ(outcome_, COMMAND_FAILED);
  EXPECT_EQ(reason_, "cannot read: " + Path("gone.ctl"));
}

TEST_F(SettingsCommandsTest, DefinitionFileDialogChoosesOrCancels) {
  ASSERT_TRUE(WriteWholeFile(Path("other.ctl"), "UNIT 1/100\n"));
  // Static because the responder is a lambda without captures. Both are assigned again below,
  // since their values would outlive one run of the test.
  static std::string chosen;
  static int kindAsked;
  chosen = Path("other.ctl");
  kindAsked = -1;
  SetOpenFileResponder([](int kind, char *path, size_t capacity, int *) -> int {
    kindAsked = kind;
    snprintf(path, capacity, "%s", chosen.c_str());
    return 1;
  });
  Command(IDM_SELECT_CTL);
  EXPECT_EQ(kindAsked, OPEN_KIND_CONTROLLER);
  EXPECT_STREQ(gControllerFilePath, chosen.c_str());
  EXPECT_EQ(gUnitsPerMm, 100);
  // The window is brought to the front for a dropped file only, not after its own dialog.
  EXPECT_EQ(gCalls.front, 0);
  EXPECT_EQ(outcome_, COMMAND_DONE);

  // Cancelled: nothing read, the machine file as it was.
  SetOpenFileResponder([](int kind, char *, size_t, int *) -> int {
    kindAsked = kind;
    return 0;
  });
  // A name that no dialog supplied, so that an overwritten or emptied path would be seen after
  // Cancel.
  snprintf(gMachineFilePath, sizeof gMachineFilePath, "%s", "kept.mtl");
  Command(IDM_SELECT_MTL);
  EXPECT_EQ(kindAsked, OPEN_KIND_MACHINE);
  EXPECT_STREQ(gMachineFilePath, "kept.mtl");
  EXPECT_EQ(outcome_, COMMAND_FAILED);
  EXPECT_EQ(reason_, "cancelled");
}

}  // namespace
