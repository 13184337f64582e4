// The colour-set functions of the colour dialogs; see color_dialogs.h.
#include "app/color_dialogs.h"

#include "defs/colors.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "view/shade.h"
#include "view/tool_outline.h"  // RefreshToolPen

uint32_t gToolPenColor = 0;
int (*gColorDialogAnswer)(WindowHandle owner, int32_t dialogId) = nullptr;

int RunColorDialog(WindowHandle owner, int32_t dialogId) {
  if (gColorDialogAnswer) return gColorDialogAnswer(owner, dialogId) == 1 ? 1 : 0;
  return ShowColorDialog(owner, dialogId) == 1 ? 1 : 0;
}

void CopyColorsToEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].edit = *kColorSlots[i].active;
}

void RestoreColorsFromEdit() {
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) *kColorSlots[i].active = *kColorSlots[i].edit;
}

namespace {
bool Changed(const uint32_t &active, const uint32_t &edit) { return active != edit; }
uint8_t &Ramp(ColorRebuild &plan, int base) { return plan.ramps[base / SHADE_RAMP_SIZE]; }
}  // namespace

ColorRebuild PlanColorRebuild() {
  ColorRebuild plan = {};
  const bool byPen = gColorMode == COLOR_MODE_TOOL_PEN;
  if (Changed(gPenColors[0], gEditPenColors[0])) {
    plan.workPen = 1;
    Ramp(plan, SHADE_RAMP_WORK) = 1;
  }
  for (int pen = 1; pen <= 7; pen++) {
    // Pens 1-3 share their ramps with the cut directions.
    if (Changed(gPenColors[pen], gEditPenColors[pen]) && (pen > 3 || byPen))
      Ramp(plan, SHADE_RAMP_PENS + SHADE_RAMP_SIZE * (pen - 1)) = 1;
  }
  const uint32_t *directions[3][2] = {{&gUpCutColor, &gEditUpCutColor},
                                      {&gDownCutColor, &gEditDownCutColor},
                                      {&gVerticalCutColor, &gEditVerticalCutColor}};
  for (int k = 0; k < 3; k++)
    if (Changed(*directions[k][0], *directions[k][1]) && !byPen)
      Ramp(plan, SHADE_RAMP_PENS + SHADE_RAMP_SIZE * k) = 1;
  if (Changed(gPenkiColor, gEditPenkiColor)) Ramp(plan, SHADE_RAMP_PENKI) = 1;
  if (Changed(gWorkColor2, gEditWorkColor2)) Ramp(plan, SHADE_RAMP_DISCOLORATION) = 1;
  plan.toolPen = Changed(gToolTopColor, gEditToolTopColor);
  plan.toolSidePen = Changed(gToolSideColor, gEditToolSideColor);
  plan.arborPen = Changed(gArborColor, gEditArborColor);
  plan.attachmentPen = Changed(gAttachmentColor, gEditAttachmentColor);
  plan.topPathPens = Changed(gTopPathColor, gEditTopPathColor);
  plan.controlPathPens = Changed(gControlPathColor, gEditControlPathColor);
  plan.cutPathPens = Changed(gCutPathColor, gEditCutPathColor);
  plan.constructionPen = Changed(gConstructionColor, gEditConstructionColor);
  plan.plusPen = Changed(gPlusColor, gEditPlusColor);
  plan.minusPen = Changed(gMinusColor, gEditMinusColor);
  plan.backgroundBrush = Changed(gBackgroundColor, gEditBackgroundColor);
  return plan;
}

void ApplyColorSettings() {
  const ColorRebuild plan = PlanColorRebuild();
  // Colours the mode does not show are stored too; they take effect when
  // the colour mode is switched.
  RestoreColorsFromEdit();
  RebuildColorObjects(plan);
}

void StoreColorSettings(int32_t toolTopMode) {
  ApplyColorSettings();
  if (toolTopMode == gToolTopColorMode) return;
  gToolTopColorMode = toolTopMode;
  gToolPenColor = toolTopMode == 1 ? gToolTopColor : gPenColors[gCurToolPen & 7];
  RefreshToolPen();
}

void ResetColorDialogState() {
  gToolPenColor = 0;
  gColorDialogAnswer = nullptr;
}
