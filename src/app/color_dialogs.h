// The modal dialogs of the view's colours: the discolouration range (217)
// and the colour settings (218), and the colour-set functions behind them,
// which keep the active colours and their editing copy in step and rebuild
// the drawing objects of every colour that changed.
//
// Which objects a change rebuilds is decided here (portable); the rebuild
// itself and the dialog procedures are in color_dialogs_win.cpp. Natively
// no dialog can be shown: RunColorDialog then answers Cancel unless a test
// has put its own answer in place.
#ifndef PAXLOM_APP_COLOR_DIALOGS_H
#define PAXLOM_APP_COLOR_DIALOGS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum ColorDialogId : int32_t {
  DLG_DISCOLORATION = 217,
  DLG_COLOR_SETTINGS = 218,
};

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown).
int RunColorDialog(WindowHandle owner, int32_t dialogId);
// Tests answer the dialogs themselves: set the values, return 1 or 0.
extern int (*gColorDialogAnswer)(WindowHandle owner, int32_t dialogId);
// The window side (color_dialogs_win.cpp; natively 0).
int ShowColorDialog(WindowHandle owner, int32_t dialogId);

// The tool-top colour last given to the tool pen by the colour dialog.
extern uint32_t gToolPenColor;

// Every active colour into its editing copy.
void CopyColorsToEdit();
// Every editing colour into the active one; no drawing object changes.
void RestoreColorsFromEdit();

// The drawing objects a change of colours rebuilds; 1 = rebuild.
struct ColorRebuild {
  uint8_t workPen;
  uint8_t ramps[11];  // by ramp base / 50
  uint8_t toolPen, toolSidePen, arborPen, attachmentPen;
  uint8_t topPathPens, controlPathPens, cutPathPens;  // solid, dotted, dash-dot
  uint8_t constructionPen, plusPen, minusPen;
  uint8_t backgroundBrush;
};
// What making the editing colours active would rebuild under the current
// "COLOR MODE": a ramp whose colour the mode does not show is left alone
// (it is rebuilt when the mode is switched).
ColorRebuild PlanColorRebuild();
// The window side: rebuilds what the plan names from the active colours
// (natively nothing).
void RebuildColorObjects(const ColorRebuild &plan);
// Makes the editing colours active and rebuilds what depends on each colour
// that differs.
void ApplyColorSettings();

// OK of the colour settings: the colours applied; a tool-top mode other than
// the stored one is stored and the tool pen recreated in the colour it asks
// for (that colour also into gToolPenColor).
void StoreColorSettings(int32_t toolTopMode);

void ResetColorDialogState();

#endif
