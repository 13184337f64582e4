// The modal dialogs of the run and display options: the automatic work
// resize (127), the pitches (139), the zoom rate (162), the start-up state
// (207), the NC optimisation (227) and the optional block skip (236). Each
// edits copies of the settings it names and stores them on OK.
//
// The rules the dialogs apply (the block-skip store, the pitch check and
// notes, the optimisation's radio values and enabling) are portable and
// live in option_dialogs.cpp; the dialog procedures are
// option_dialogs_win.cpp. Natively no dialog can be shown: RunOptionDialog
// then answers Cancel unless a test has put its own answer in place.
#ifndef PAXLOM_APP_OPTION_DIALOGS_H
#define PAXLOM_APP_OPTION_DIALOGS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum OptionDialogId : int32_t {
  DLG_AUTO_RESIZE = 127,
  DLG_PITCH = 139,
  DLG_EXPAND_RATE = 162,
  DLG_STARTUP_STATE = 207,
  DLG_OPTIMIZE_NC = 227,
  DLG_BLOCK_SKIP = 236,
};

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown), after which the caller does
// nothing more.
int RunOptionDialog(WindowHandle owner, int32_t dialogId);
// Tests answer the dialogs themselves: set the settings, return 1 or 0.
extern int (*gOptionDialogAnswer)(WindowHandle owner, int32_t dialogId);
// The window side (option_dialogs_win.cpp; natively 0).
int ShowOptionDialog(WindowHandle owner, int32_t dialogId);

// ---- Zoom rate ----
// The typed rate becomes gExpandRate when it is a number above 0; otherwise
// the rate stays (a zoom by 0 would lose the view). 1 when stored.
int StoreExpandRate(double typed);

// ---- Optional block skip ----
// The ten switches stored; gBlockSkipOn is 1 when any of /1 to /9 is on.
void StoreBlockSkipSwitches(const uint8_t switches[10]);

// ---- Pitch ----
struct PitchFields {
  double workPitch;
  int32_t autoCells;
  double minWorkPitch;
  double movePitch;
  double movePitchFactor;
};
// 1 when the fields may be stored: a work pitch above 0 and a move pitch
// not below 0. 0 after showing the warning; nothing is stored.
int StorePitchFields(const PitchFields &fields);
// The text of note IDC_PITCH_NOTE_WORK (1175) or IDC_PITCH_NOTE_BOTH (1176)
// for the two automatic flags: "(仮)" or empty; empty in English.
const char *PitchNoteText(int32_t note, int32_t workAuto, int32_t moveAuto);

// ---- NC optimisation ----
enum OptimizeGroup : int32_t { OPT_GROUP_CUT = 0, OPT_GROUP_AIR = 1, OPT_GROUP_DATA = 2, OPT_GROUP_NC = 3 };
struct OptimizeChoices {
  int32_t value[4];  // by OptimizeGroup: gOptCutMode, gOptAirCutMode, gCutDataMode, gOptNcMode
};
// The radio button of a group's value, 0 when the value has none.
int32_t OptimizeButtonOf(int32_t group, int32_t value);
// The group and value of a radio button; 0 when id is none of them.
int OptimizeChoiceOfButton(int32_t id, int32_t *group, int32_t *value);
// 1 when the control is enabled for these choices (controls the choices do
// not switch are always enabled). The two "No" buttons exclude each other.
int IsOptimizeControlEnabled(int32_t id, const OptimizeChoices &choices);
// The controls IsOptimizeControlEnabled switches, ending with 0.
extern const int32_t kOptimizeSwitchedControls[];

#endif
