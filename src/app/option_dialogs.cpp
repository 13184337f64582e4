// The portable rules of the option dialogs; see option_dialogs.h.
#include "app/option_dialogs.h"

#include <cmath>

#include "../../resources/option_dialog_ids.h"
#include "app/menus.h"  // gEnglishUi
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "port/port.h"

int (*gOptionDialogAnswer)(WindowHandle owner, int32_t dialogId) = nullptr;

int RunOptionDialog(WindowHandle owner, int32_t dialogId) {
  if (gOptionDialogAnswer) return gOptionDialogAnswer(owner, dialogId) == 1 ? 1 : 0;
  return ShowOptionDialog(owner, dialogId) == 1 ? 1 : 0;
}

int StoreExpandRate(double typed) {
  if (!(typed > 0) || !std::isfinite(typed) || typed > 3.0e38) return 0;
  gExpandRate = (float)typed;
  return 1;
}

void StoreBlockSkipSwitches(const uint8_t switches[10]) {
  gBlockSkipOn = 0;
  for (int i = 0; i < 10; i++) {
    gBlockSkipSwitches[i] = switches[i];
    if (i > 0 && switches[i]) gBlockSkipOn = 1;
  }
}

int StorePitchFields(const PitchFields &f) {
  if (!(f.workPitch > 0.0) || f.movePitch < 0.0) {
    ShowMessageBox(gEnglishUi ? "Warning" : "警告",
                   gEnglishUi ? "The pitch is 0.0 or less." : "ピッチが0.0以下になっています。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
    return 0;
  }
  gWorkPitchSetting = f.workPitch;
  gAutoPitchCells = f.autoCells;
  gMinWorkPitch = f.minWorkPitch;
  gMovePitch = f.movePitch;
  gMovePitchFactor = f.movePitchFactor;
  return 1;
}

const char *PitchNoteText(int32_t note, int32_t workAuto, int32_t moveAuto) {
  if (gEnglishUi) return "";
  const int shown = note == IDC_PITCH_NOTE_WORK ? workAuto != 0 : note == IDC_PITCH_NOTE_BOTH && workAuto && moveAuto;
  return shown ? "(仮)" : "";
}

namespace {
// The buttons of each group by value.
const int32_t kCutButtons[] = {IDC_OPT_CUT_NONE, IDC_OPT_CUT_FEED, IDC_OPT_CUT_ESCAPE};
const int32_t kAirButtons[] = {IDC_OPT_AIR_NONE, IDC_OPT_AIR_ESCAPE, IDC_OPT_AIR_MAX_F, IDC_OPT_AIR_MACHINE_F};
const int32_t kDataButtons[] = {IDC_OPT_DATA_NONE, IDC_OPT_DATA_TEXT, IDC_OPT_DATA_TEXT_OPEN, IDC_OPT_DATA_BINARY,
                                IDC_OPT_DATA_BINARY_OPEN};
const int32_t kNcButtons[] = {IDC_OPT_NC_NONE, IDC_OPT_NC_OUTPUT, IDC_OPT_NC_OUTPUT_OPEN};
struct Group {
  const int32_t *buttons;
  int32_t count;
};
const Group kGroups[4] = {{kCutButtons, 3}, {kAirButtons, 4}, {kDataButtons, 5}, {kNcButtons, 3}};
}  // namespace

int32_t OptimizeButtonOf(int32_t group, int32_t value) {
  if (group < 0 || group > 3 || value < 0 || value >= kGroups[group].count) return 0;
  return kGroups[group].buttons[value];
}

int OptimizeChoiceOfButton(int32_t id, int32_t *group, int32_t *value) {
  for (int32_t g = 0; g < 4; g++)
    for (int32_t v = 0; v < kGroups[g].count; v++)
      if (kGroups[g].buttons[v] == id) {
        *group = g;
        *value = v;
        return 1;
      }
  return 0;
}

const int32_t kOptimizeSwitchedControls[] = {
    // with cut data
    IDC_OPT_DATA_NAME, IDC_OPT_DATA_AUTO_NAME, IDC_OPT_NC_NONE,
    // with an optimised NC program
    IDC_OPT_CUT_NONE, IDC_OPT_CUT_FEED, IDC_OPT_CUT_ESCAPE, IDC_OPT_AIR_ESCAPE, IDC_OPT_AIR_NONE, IDC_OPT_AIR_MACHINE_F,
    IDC_OPT_AIR_MAX_F, IDC_OPT_ESCAPE_HEIGHT, IDC_OPT_ESCAPE_LABEL, IDC_OPT_NC_NAME, IDC_OPT_NC_AUTO_NAME,
    IDC_OPT_DATA_NONE, 0};

int IsOptimizeControlEnabled(int32_t id, const OptimizeChoices &c) {
  switch (id) {
    case IDC_OPT_DATA_NAME:
    case IDC_OPT_DATA_AUTO_NAME:
    case IDC_OPT_NC_NONE: return c.value[OPT_GROUP_DATA] != 0;
    case IDC_OPT_CUT_NONE:
    case IDC_OPT_CUT_FEED:
    case IDC_OPT_CUT_ESCAPE:
    case IDC_OPT_AIR_ESCAPE:
    case IDC_OPT_AIR_NONE:
    case IDC_OPT_AIR_MACHINE_F:
    case IDC_OPT_AIR_MAX_F:
    case IDC_OPT_ESCAPE_HEIGHT:
    case IDC_OPT_ESCAPE_LABEL:
    case IDC_OPT_NC_NAME:
    case IDC_OPT_NC_AUTO_NAME:
    case IDC_OPT_DATA_NONE: return c.value[OPT_GROUP_NC] != 0;
    default: return 1;
  }
}
