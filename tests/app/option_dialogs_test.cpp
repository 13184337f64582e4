// The rules of the option dialogs that hold without a window: the block
// skip store, the pitch check and notes, the optimisation's radio values and
// its enabling, the pitch taken over by a work not yet defined, and the
// answer natively without a dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "../../resources/option_dialog_ids.h"
#include "app/menus.h"
#include "app/option_dialogs.h"
#include "app/work_dialogs.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "port/port.h"
#include "work/work_grid.h"

namespace {

// Checks the option dialogs' rules by setting global settings, calling the store, lookup or
// enabling functions directly and reading the globals and return values back. The fixture resets
// those globals before and after each test, so no case depends on test order. Message boxes are
// recorded, which lets a refusal be checked by its count, caption, text and flags. Most tests walk
// a table of cases, and those that check a refusal set the old values first to show they survive.
class OptionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetControllerState();
    ResetDefineSettingsState();
    ResetWorkGridState();
    ResetToolTableState();
    ResetCurrentToolState();
    gOptionDialogAnswer = nullptr;
    gEnglishUi = 0;
    SetMessageBoxRecording(1);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    // The hook is a global function pointer, so one left set would answer dialogs in later tests.
    gOptionDialogAnswer = nullptr;
    gEnglishUi = 0;
    ClearRecordedMessageBoxes();
    SetMessageBoxRecording(0);
    ResetControllerState();
    ResetDefineSettingsState();
    ResetWorkGridState();
    ResetToolTableState();
    ResetCurrentToolState();
  }
};

TEST_F(OptionDialogTest, BlockSkipIsOnWhenAnySwitchFromOneToNineIs) {
  struct Case {
    uint8_t switches[10];
    uint8_t on;
  } cases[] = {
      {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 1},  // only /5
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // /5 unticked again
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},  // index 0 is carried along, no switch
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 1},  // /9
      {{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 1},  // "/ or /1"
  };
  for (const Case &c : cases) {
    // 7 is neither expected result, so both the 0 and the 1 must really be written by the call.
    gBlockSkipOn = 7;
    StoreBlockSkipSwitches(c.switches);
    EXPECT_EQ(gBlockSkipOn, c.on) << (int)c.switches[5];
    // All ten bytes are compared, so index 0 must be copied even though it does not turn the skip
    // on.
    EXPECT_EQ(memcmp(gBlockSkipSwitches, c.switches, 10), 0);
  }
}

TEST_F(OptionDialogTest, ZoomRateAboveZeroIsStoredAndNoOtherIs) {
  // NaN fails every ordered comparison, and 1e39 is above zero but beyond the float range (about
  // 3.4e38), so both must leave the old rate.
  struct Case {
    double typed;
    int stored;
    float rate;
  } cases[] = {{2.5, 1, 2.5f}, {0.5, 1, 0.5f}, {0.0, 0, 5.0f}, {-2.0, 0, 5.0f}, {std::nan(""), 0, 5.0f}, {1e39, 0, 5.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    gExpandRate = 5.0f;
    EXPECT_EQ(StoreExpandRate(c.typed), c.stored);
    EXPECT_EQ(gExpandRate, c.rate);
  }
}

TEST_F(OptionDialogTest, PitchOfZeroOrLessIsRefusedWithAWarning) {
  // The two limits differ: the work pitch must be above 0, while the move pitch is refused only
  // below 0. So 0.001 with 0.0 is stored, but 0.5 with -0.001 is not.
  struct Case {
    double work, move;
    int stored;
  } cases[] = {
      {0.0, 0.5, 0},   {-0.1, 0.5, 0}, {0.5, -0.001, 0},
      {0.001, 0.0, 1},  // a move pitch of 0 is allowed
      {0.25, 0.125, 1},
  };
  for (int english = 0; english <= 1; english++) {
    gEnglishUi = english;
    for (const Case &c : cases) {
      // Each case starts again from values that differ from the typed ones in all five fields, so
      // a store that stops halfway shows up.
      ResetDefineSettingsState();
      gWorkPitchSetting = 1.0;
      gAutoPitchCells = 1000;
      gMinWorkPitch = 0.5;
      gMovePitch = 0.75;
      gMovePitchFactor = 0.75;
      ClearRecordedMessageBoxes();
      const PitchFields f = {c.work, 4000, 0.05, c.move, 0.5};
      EXPECT_EQ(StorePitchFields(f), c.stored) << c.work << " " << c.move;
      if (c.stored) {
        EXPECT_EQ(CountRecordedMessageBoxes(), 0);
        EXPECT_EQ(gWorkPitchSetting, c.work);
        EXPECT_EQ(gAutoPitchCells, 4000);
        EXPECT_EQ(gMinWorkPitch, 0.05);
        EXPECT_EQ(gMovePitch, c.move);
        EXPECT_EQ(gMovePitchFactor, 0.5);
        continue;
      }
      // Fatal on failure, because the next lines read through the pointer to box 0.
      ASSERT_EQ(CountRecordedMessageBoxes(), 1);
      const RecordedMessageBox *box = GetRecordedMessageBox(0);
      EXPECT_STREQ(box->caption, english ? "Warning" : "警告");
      EXPECT_STREQ(box->text, english ? "The pitch is 0.0 or less." : "ピッチが0.0以下になっています。");
      EXPECT_TRUE(box->flags & MSGBOX_TOPMOST);
      // Nothing of the five is stored.
      EXPECT_EQ(gWorkPitchSetting, 1.0);
      EXPECT_EQ(gAutoPitchCells, 1000);
      EXPECT_EQ(gMinWorkPitch, 0.5);
      EXPECT_EQ(gMovePitch, 0.75);
      EXPECT_EQ(gMovePitchFactor, 0.75);
    }
  }
}

TEST_F(OptionDialogTest, PitchNotesMarkTheAutomaticPitchesInJapaneseOnly) {
  // The work note follows the work flag alone, the shared note needs both flags. With work 1 and
  // move 0 the first is marked and the second is empty.
  struct Case {
    int32_t workAuto, moveAuto, english;
    const char *workNote, *bothNote;
  } cases[] = {
      {1, 1, 0, "(仮)", "(仮)"}, {1, 0, 0, "(仮)", ""}, {0, 1, 0, "", ""},
      {0, 0, 0, "", ""},         {1, 1, 1, "", ""},
  };
  for (const Case &c : cases) {
    gEnglishUi = c.english;
    EXPECT_STREQ(PitchNoteText(IDC_PITCH_NOTE_WORK, c.workAuto, c.moveAuto), c.workNote);
    EXPECT_STREQ(PitchNoteText(IDC_PITCH_NOTE_BOTH, c.workAuto, c.moveAuto), c.bothNote);
  }
}

TEST_F(OptionDialogTest, OptimizeButtonsCarryTheirGroupsValues) {
  // Button ids do not follow the values: air 0 and 1 are 1055 and 1054, and data jumps from 1069
  // for 2 to 1073 for 3. The mapping therefore can't be a base id plus the value.
  struct Case {
    int32_t group, value, button;
  } cases[] = {
      {OPT_GROUP_CUT, 0, 1060},  {OPT_GROUP_CUT, 1, 1061},  {OPT_GROUP_CUT, 2, 1062},  {OPT_GROUP_AIR, 0, 1055},
      {OPT_GROUP_AIR, 1, 1054},  {OPT_GROUP_AIR, 2, 1057},  {OPT_GROUP_AIR, 3, 1056},  {OPT_GROUP_DATA, 0, 1067},
      {OPT_GROUP_DATA, 1, 1068}, {OPT_GROUP_DATA, 2, 1069}, {OPT_GROUP_DATA, 3, 1073}, {OPT_GROUP_DATA, 4, 1074},
      {OPT_GROUP_NC, 0, 1070},   {OPT_GROUP_NC, 1, 1071},   {OPT_GROUP_NC, 2, 1072},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(OptimizeButtonOf(c.group, c.value), c.button) << c.group << " " << c.value;
    // -1 is no valid group or value here, so stale outputs can't pass as a match.
    int32_t group = -1, value = -1;
    ASSERT_EQ(OptimizeChoiceOfButton(c.button, &group, &value), 1) << c.button;
    EXPECT_EQ(group, c.group) << c.button;
    EXPECT_EQ(value, c.value) << c.button;
  }
  // A stored value without a button checks none; other controls are no choice.
  EXPECT_EQ(OptimizeButtonOf(OPT_GROUP_CUT, 3), 0);
  EXPECT_EQ(OptimizeButtonOf(OPT_GROUP_NC, -1), 0);
  int32_t group, value;
  for (int32_t id : {1058, 1063, 1259, 1}) EXPECT_EQ(OptimizeChoiceOfButton(id, &group, &value), 0) << id;
}

TEST_F(OptionDialogTest, OptimizeNoChoicesExcludeEachOther) {
  // 1070 is the NC group's value 0 and depends on the data mode; 1067, the data group's value 0,
  // depends on the NC mode. Each zero choice thus disables the other group's zero button.
  const int32_t cutData[] = {1257, 1259, 1070};
  const int32_t optNc[] = {1060, 1061, 1062, 1054, 1055, 1056, 1057, 1261, 1262, 1258, 1260, 1067};
  const int32_t always[] = {1068, 1069, 1073, 1074, 1071, 1072, 1231, 1234, 1, 2};  // with OK and Cancel
  struct Case {
    int32_t dataMode, ncMode;
  } cases[] = {{0, 1}, {1, 0}, {4, 2}, {0, 0}};
  // The last case has both modes at 0, a pair the buttons exclude, and then both switched lists
  // are disabled.
  for (const Case &c : cases) {
    const OptimizeChoices choices = {{1, 2, c.dataMode, c.ncMode}};
    for (int32_t id : cutData) EXPECT_EQ(IsOptimizeControlEnabled(id, choices), c.dataMode != 0) << id;
    for (int32_t id : optNc) EXPECT_EQ(IsOptimizeControlEnabled(id, choices), c.ncMode != 0) << id;
    for (int32_t id : always) EXPECT_EQ(IsOptimizeControlEnabled(id, choices), 1) << id;
  }
  // The window side switches every one of them.
  auto switched = [](int32_t id) {
    // The list ends with a 0 entry, so 0 can't be a control id in it.
    for (const int32_t *s = kOptimizeSwitchedControls; *s; s++)
      if (*s == id) return true;
    return false;
  };
  for (int32_t id : cutData) EXPECT_TRUE(switched(id)) << id;
  for (int32_t id : optNc) EXPECT_TRUE(switched(id)) << id;
}

TEST_F(OptionDialogTest, NativelyADialogAnswersCancelUnlessATestAnswers) {
  // SetUp has cleared the hook, so this is the answer with no test replying.
  EXPECT_EQ(RunOptionDialog(nullptr, DLG_PITCH), 0);
  struct Case {
    // Only an answer of 1 counts as accepted; 2 gives 0 just as 0 does.
    int answer, result;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}};
  // Static, because a lambda turned into a plain function pointer can't capture locals.
  static int sAnswer;
  static int32_t sAsked;
  gOptionDialogAnswer = [](WindowHandle, int32_t id) {
    sAsked = id;
    return sAnswer;
  };
  for (const Case &c : cases) {
    sAnswer = c.answer;
    EXPECT_EQ(RunOptionDialog(nullptr, DLG_BLOCK_SKIP), c.result) << c.answer;
    EXPECT_EQ(sAsked, DLG_BLOCK_SKIP);
  }
}

TEST_F(OptionDialogTest, PitchReachesTheGridOnlyWhileNoWorkExists) {
  gWorkPitchSetting = 0.25;
  gWorkPitch = 1.0;
  gCellArea = 1.0;
  gWorkState = WORK_STATE_EMPTY;
  EXPECT_EQ(ApplyPitchToEmptyWork(), 1);
  EXPECT_EQ(gWorkPitch, 0.25);
  // The cell area is the pitch squared, 0.25 * 0.25 = 0.0625, which is exact in binary, so plain
  // equality holds.
  EXPECT_EQ(gCellArea, 0.0625);

  // A changed setting is needed here: if it were taken over, the pitch would become 0.5 and the
  // area 0.25.
  gWorkPitchSetting = 0.5;
  gWorkState = WORK_STATE_UNIFORM;  // a work model keeps its pitch
  EXPECT_EQ(ApplyPitchToEmptyWork(), 0);
  EXPECT_EQ(gWorkPitch, 0.25);
  EXPECT_EQ(gCellArea, 0.0625);
}

}  // namespace
