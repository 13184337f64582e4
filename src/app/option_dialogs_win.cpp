// The window side of the option dialogs (resources/option_dialogs.rc): each
// procedure fills its controls from copies of the settings and stores them
// when OK ends it; the rules it applies are option_dialogs.cpp's.
#include <windows.h>

#include <cstdio>
#include <initializer_list>

#include "../../resources/option_dialog_ids.h"
#include "app/dialog_fields_win.h"
#include "app/menus.h"    // gEnglishUi
#include "app/option_dialogs.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/cut_data.h"
#include "nc/nc_output.h"

namespace {

struct Text {
  int id;  // 0: the caption
  const char *english;
};

// Every dialog is topmost; the English texts replace the resource's when
// the message file is there.
template <size_t N>
void InitDialog(HWND dialog, const Text (&texts)[N]) {
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!gEnglishUi) return;
  for (const Text &t : texts) {
    if (t.id)
      SetDlgItemTextA(dialog, t.id, t.english);
    else
      SetWindowTextA(dialog, t.english);
  }
  SetDlgItemTextA(dialog, IDCANCEL, "Cancel");
}

void Enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
int32_t Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

// ---- Optional block skip ----
uint8_t sSkipSwitches[10];

INT_PTR CALLBACK OptionalBlockSkipDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Optional Block Skip"}};
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, kEnglish);
      for (int i = 0; i < 10; i++) sSkipSwitches[i] = gBlockSkipSwitches[i];
      for (int i = 1; i <= 9; i++) Check(dialog, IDC_SKIP_1 + i - 1, sSkipSwitches[i] != 0);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= IDC_SKIP_1 && id <= IDC_SKIP_9) {
        sSkipSwitches[id - IDC_SKIP_1 + 1] = (uint8_t)Checked(dialog, id);
        return TRUE;
      }
      if (id == IDOK) {
        StoreBlockSkipSwitches(sSkipSwitches);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

// ---- Pitch ----
int sPitchFilling;  // set while WM_INITDIALOG writes the fields

void RefreshPitchControls(HWND dialog) {
  Enable(dialog, IDC_PITCH_WORK, !gWorkPitchAuto);
  Enable(dialog, IDC_PITCH_AUTO_CELLS, gWorkPitchAuto != 0);
  Enable(dialog, IDC_PITCH_MIN, gWorkPitchAuto != 0);
  Enable(dialog, IDC_PITCH_MOVE, !gMovePitchAuto);
  Enable(dialog, IDC_PITCH_MOVE_FACTOR, gMovePitchAuto != 0);
  for (int note : {IDC_PITCH_NOTE_WORK, IDC_PITCH_NOTE_BOTH})
    SetDlgItemTextA(dialog, note, PitchNoteText(note, gWorkPitchAuto, gMovePitchAuto));
}

// While the move pitch is automatic it follows the work pitch.
void RewriteMovePitch(HWND dialog) {
  const double pitch = GetDlgItemDouble(dialog, IDC_PITCH_WORK) * GetDlgItemDouble(dialog, IDC_PITCH_MOVE_FACTOR);
  SetDlgItemDouble(dialog, IDC_PITCH_MOVE, "%5.3f", pitch);
}

INT_PTR CALLBACK PitchSettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Setting of Pitch"},
                                  {IDC_PITCH_WORK_LABEL, "Work Pitch(&D) :"},
                                  {IDC_PITCH_WORK_AUTO, "Auto Setting(&W)"},
                                  {IDC_PITCH_CELLS_LABEL, "( Maximum(&N) :"},
                                  {IDC_PITCH_CELLS_UNDER, "Under ,"},
                                  {IDC_PITCH_MIN_LABEL, "Minimum Pitch(&E) :"},
                                  {IDC_PITCH_MOVE_LABEL, "Moving Pitch(&T) :"},
                                  {IDC_PITCH_MOVE_AUTO, "Auto Setting(&M)"},
                                  {IDC_PITCH_FACTOR_LABEL, "( Rate per Work Pitch(&R) :"}};
  switch (message) {
    case WM_INITDIALOG: {
      InitDialog(dialog, kEnglish);
      sPitchFilling = 1;
      SetDlgItemDouble(dialog, IDC_PITCH_WORK, "%5.3f", gWorkPitchSetting);
      char cells[32];
      snprintf(cells, sizeof cells, "%10d", (int)gAutoPitchCells);
      SetDlgItemTextA(dialog, IDC_PITCH_AUTO_CELLS, cells);
      SetDlgItemDouble(dialog, IDC_PITCH_MIN, "%5.3f", gMinWorkPitch);
      SetDlgItemDouble(dialog, IDC_PITCH_MOVE, "%5.3f", gMovePitch);
      SetDlgItemDouble(dialog, IDC_PITCH_MOVE_FACTOR, "%5.3f", gMovePitchFactor);
      sPitchFilling = 0;
      Check(dialog, IDC_PITCH_WORK_AUTO, gWorkPitchAuto != 0);
      Check(dialog, IDC_PITCH_MOVE_AUTO, gMovePitchAuto != 0);
      if (gMovePitchAuto) RewriteMovePitch(dialog);
      RefreshPitchControls(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_PITCH_WORK:
        case IDC_PITCH_MOVE_FACTOR:
          if (gMovePitchAuto && !sPitchFilling) RewriteMovePitch(dialog);
          return TRUE;
        // The two boxes switch the settings at once, also for a cancel.
        case IDC_PITCH_WORK_AUTO:
          gWorkPitchAuto = Checked(dialog, IDC_PITCH_WORK_AUTO);
          RefreshPitchControls(dialog);
          return TRUE;
        case IDC_PITCH_MOVE_AUTO:
          gMovePitchAuto = Checked(dialog, IDC_PITCH_MOVE_AUTO);
          if (gMovePitchAuto) RewriteMovePitch(dialog);
          RefreshPitchControls(dialog);
          return TRUE;
        case IDOK: {
          PitchFields f;
          f.workPitch = GetDlgItemDoubleKeeping(dialog, IDC_PITCH_WORK, "%5.3f", gWorkPitchSetting);
          f.autoCells = GetDlgItemWhole(dialog, IDC_PITCH_AUTO_CELLS);
          f.minWorkPitch = GetDlgItemDoubleKeeping(dialog, IDC_PITCH_MIN, "%5.3f", gMinWorkPitch);
          f.movePitch = GetDlgItemDoubleKeeping(dialog, IDC_PITCH_MOVE, "%5.3f", gMovePitch);
          f.movePitchFactor = GetDlgItemDoubleKeeping(dialog, IDC_PITCH_MOVE_FACTOR, "%5.3f", gMovePitchFactor);
          if (StorePitchFields(f)) EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- NC optimisation ----
OptimizeChoices sChoices;
int32_t sCutDataNameAuto, sOptNcNameAuto;

void ShowOutputNames(HWND dialog) {
  char name[260];
  if (!MakeCutDataName(name, sizeof name, sCutDataNameAuto, sChoices.value[OPT_GROUP_DATA])) name[0] = 0;
  SetDlgItemTextA(dialog, IDC_OPT_DATA_NAME, name);
  if (!MakeOptimisedNcName(name, sizeof name, sOptNcNameAuto)) name[0] = 0;
  SetDlgItemTextA(dialog, IDC_OPT_NC_NAME, name);
}

void RefreshOptimizeEnabling(HWND dialog) {
  for (const int32_t *id = kOptimizeSwitchedControls; *id; id++)
    Enable(dialog, *id, IsOptimizeControlEnabled(*id, sChoices) != 0);
}

void CheckOptimizeButtons(HWND dialog) {
  int32_t group, value;
  for (int id = IDC_OPT_AIR_ESCAPE; id <= IDC_OPT_DATA_BINARY_OPEN; id++)
    if (OptimizeChoiceOfButton(id, &group, &value)) Check(dialog, id, sChoices.value[group] == value);
}

INT_PTR CALLBACK OptimizeNcDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Optimize NC-Data"},
                                  {IDOK, "GO(&G)"},
                                  {IDC_OPT_CUT_BOX, "Cut Path"},
                                  {IDC_OPT_CUT_NONE, "Not Change"},
                                  {IDC_OPT_CUT_FEED, "Optimize F"},
                                  {IDC_OPT_CUT_ESCAPE, "Escape(Special usage)"},
                                  {IDC_OPT_AIR_BOX, "Aircut Path"},
                                  {IDC_OPT_AIR_NONE, "Not Change"},
                                  {IDC_OPT_AIR_ESCAPE, "Escape"},
                                  {IDC_OPT_AIR_MAX_F, "Max Optimize F"},
                                  {IDC_OPT_AIR_MACHINE_F, "Max Machine F"},
                                  {IDC_OPT_DATA_BOX, "Cut-Data"},
                                  {IDC_OPT_DATA_NONE, "No"},
                                  {IDC_OPT_DATA_TEXT, "Output"},
                                  {IDC_OPT_DATA_TEXT_OPEN, "Output+Open"},
                                  {IDC_OPT_DATA_BINARY, "Binary File"},
                                  {IDC_OPT_DATA_BINARY_OPEN, "Binary+Open"},
                                  {IDC_OPT_NC_BOX, "Optimized NC-Data"},
                                  {IDC_OPT_NC_NONE, "No"},
                                  {IDC_OPT_NC_OUTPUT, "Output"},
                                  {IDC_OPT_NC_OUTPUT_OPEN, "Output+Open"},
                                  {IDC_OPT_DATA_AUTO_NAME, "Auto Naming"},
                                  {IDC_OPT_NC_AUTO_NAME, "Auto Naming"},
                                  {IDC_OPT_ESCAPE_LABEL, "Escape-H"}};
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, kEnglish);
      sChoices = OptimizeChoices{{gOptCutMode, gOptAirCutMode, gCutDataMode, gOptNcMode}};
      sCutDataNameAuto = gCutDataNameAuto;
      sOptNcNameAuto = gOptNcNameAuto;
      Check(dialog, IDC_OPT_DATA_AUTO_NAME, sCutDataNameAuto != 0);
      Check(dialog, IDC_OPT_NC_AUTO_NAME, sOptNcNameAuto != 0);
      SetDlgItemDouble(dialog, IDC_OPT_ESCAPE_HEIGHT, "%8.3f", gEscapeHeight);
      ShowOutputNames(dialog);
      RefreshOptimizeEnabling(dialog);
      CheckOptimizeButtons(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      int32_t group, value;
      if (id == IDOK) {
        gOptCutMode = sChoices.value[OPT_GROUP_CUT];
        gOptAirCutMode = sChoices.value[OPT_GROUP_AIR];
        gCutDataMode = sChoices.value[OPT_GROUP_DATA];
        gOptNcMode = sChoices.value[OPT_GROUP_NC];
        gCutDataNameAuto = sCutDataNameAuto;
        gOptNcNameAuto = sOptNcNameAuto;
        gEscapeHeight = (float)GetDlgItemDoubleKeeping(dialog, IDC_OPT_ESCAPE_HEIGHT, "%8.3f", gEscapeHeight);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (OptimizeChoiceOfButton(id, &group, &value)) {
        sChoices.value[group] = value;
        if (group == OPT_GROUP_DATA || group == OPT_GROUP_NC) {
          ShowOutputNames(dialog);
          RefreshOptimizeEnabling(dialog);
        }
      } else if (id == IDC_OPT_DATA_AUTO_NAME || id == IDC_OPT_NC_AUTO_NAME) {
        (id == IDC_OPT_DATA_AUTO_NAME ? sCutDataNameAuto : sOptNcNameAuto) = Checked(dialog, id);
        ShowOutputNames(dialog);
      }
      // The radio buttons always show the working values.
      CheckOptimizeButtons(dialog);
      return TRUE;
    }
    default: return FALSE;
  }
}

// ---- Automatic resize ----
int32_t sFitOnResize;

INT_PTR CALLBACK AutoResizeWorkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Resize Work by Resizing Window"},
                                  {IDC_RESIZE_BOX, "Auto Resize Work"},
                                  {IDC_RESIZE_NO, "No(&N)"},
                                  {IDC_RESIZE_YES, "Yes(&Y)"}};
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, kEnglish);
      sFitOnResize = gFitOnResize ? 1 : 0;
      Check(dialog, sFitOnResize ? IDC_RESIZE_YES : IDC_RESIZE_NO, true);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_RESIZE_NO: sFitOnResize = 0; return TRUE;
        case IDC_RESIZE_YES: sFitOnResize = 1; return TRUE;
        case IDOK:
          gFitOnResize = sFitOnResize;
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- Zoom rate ----
INT_PTR CALLBACK ExpandRateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Expand Rate"}, {IDC_EXPAND_LABEL, "Expand Rate :"}};
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, kEnglish);
      SetDlgItemDouble(dialog, IDC_EXPAND_RATE, "%4.2f", gExpandRate);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          StoreExpandRate(GetDlgItemDoubleKeeping(dialog, IDC_EXPAND_RATE, "%4.2f", gExpandRate));
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// ---- Start-up state ----
struct StartupBox {
  int id;
  int32_t *setting;
};
const StartupBox kStartupBoxes[] = {{IDC_START_POSITION, &gSaveDisplay},     {IDC_START_COMMAND_MENU, &gShowCommandMenu},
                                    {IDC_START_TOOL_DIALOG, &gShowToolDialog}, {IDC_START_WORK_COLOR, &gSaveWorkColors},
                                    {IDC_START_TOOL_COLOR, &gSaveToolColors},  {IDC_START_LINE_COLOR, &gSaveLineColors},
                                    {IDC_START_BACKGROUND, &gSaveBackground}};
int32_t sStartupCopies[7];

INT_PTR CALLBACK InitialConditionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  static const Text kEnglish[] = {{0, "Initial Condition"},
                                  {IDC_START_WINDOW_BOX, "Window"},
                                  {IDC_START_COLOR_BOX, "Save Color"},
                                  {IDC_START_POSITION, "Position and Size"},
                                  {IDC_START_COMMAND_MENU, "Command Menu"},
                                  {IDC_START_TOOL_DIALOG, "Tool Dialog"},
                                  {IDC_START_WORK_COLOR, "Work Color"},
                                  {IDC_START_TOOL_COLOR, "Tool Color"},
                                  {IDC_START_LINE_COLOR, "Line Color"},
                                  {IDC_START_BACKGROUND, "Background"}};
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, kEnglish);
      for (int i = 0; i < 7; i++) {
        sStartupCopies[i] = *kStartupBoxes[i].setting;
        Check(dialog, kStartupBoxes[i].id, sStartupCopies[i] != 0);
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        for (int i = 0; i < 7; i++) *kStartupBoxes[i].setting = sStartupCopies[i];
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      for (int i = 0; i < 7; i++)
        if (kStartupBoxes[i].id == id) {
          sStartupCopies[i] = sStartupCopies[i] ? 0 : 1;
          return TRUE;
        }
      return FALSE;
    }
    default: return FALSE;
  }
}

}  // namespace

int ShowOptionDialog(WindowHandle owner, int32_t dialogId) {
  DLGPROC proc = nullptr;
  switch (dialogId) {
    case DLG_AUTO_RESIZE: proc = AutoResizeWorkDlgProc; break;
    case DLG_PITCH: proc = PitchSettingDlgProc; break;
    case DLG_EXPAND_RATE: proc = ExpandRateDlgProc; break;
    case DLG_STARTUP_STATE: proc = InitialConditionDlgProc; break;
    case DLG_OPTIMIZE_NC: proc = OptimizeNcDlgProc; break;
    case DLG_BLOCK_SKIP: proc = OptionalBlockSkipDlgProc; break;
    default: return 0;
  }
  return RunResourceDialog((HWND)owner, dialogId, proc);
}
