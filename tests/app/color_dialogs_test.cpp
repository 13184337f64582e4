// The colour-set rules of the colour dialogs: what making the edited colours
// active rebuilds under each colour mode, what OK of the colour settings
// does to the tool-top mode, and the test answer of the dialogs.
#include "app/color_dialogs.h"

#include <string>

#include "defs/colors.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "test_support.h"
#include "view/shade.h"

namespace {

class ColorDialogs : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetDefineSettingsState();  // also the colours
    ResetColorDialogState();
  }
  void TearDown() override {
    ResetDefineSettingsState();
    ResetColorDialogState();
    gCurToolPen = 0;
    ScratchFolderTest::TearDown();
  }
};

// The names of what a plan rebuilds, ramps by their base.
std::string Describe(const ColorRebuild &p) {
  std::string s;
  auto add = [&s](bool on, const std::string &name) {
    if (on) s += (s.empty() ? "" : " ") + name;
  };
  add(p.workPen, "workPen");
  for (int k = 0; k < 11; k++) add(p.ramps[k], "ramp" + std::to_string(k * 50));
  add(p.toolPen, "toolPen");
  add(p.toolSidePen, "toolSidePen");
  add(p.arborPen, "arborPen");
  add(p.attachmentPen, "attachmentPen");
  add(p.topPathPens, "topPathPens");
  add(p.controlPathPens, "controlPathPens");
  add(p.cutPathPens, "cutPathPens");
  add(p.constructionPen, "constructionPen");
  add(p.plusPen, "plusPen");
  add(p.minusPen, "minusPen");
  add(p.backgroundBrush, "backgroundBrush");
  return s;
}

TEST_F(ColorDialogs, ApplyRebuildsOnlyWhatAChangedColourShowsInTheColourMode) {
  struct Case {
    const char *what;
    int32_t colorMode;
    uint32_t *edit;
    const char *rebuilt;
  } cases[] = {
      {"nothing picked", COLOR_MODE_TOOL_PEN, nullptr, ""},
      {"work", COLOR_MODE_CUT_SIDE, &gEditPenColors[0], "workPen ramp0"},
      {"pen 1 by pen", COLOR_MODE_TOOL_PEN, &gEditPenColors[1], "ramp100"},
      // Ramp 150 shows the down-cut colour in this mode and stays.
      {"pen 2 by direction", COLOR_MODE_CUT_SIDE, &gEditPenColors[2], ""},
      {"pen 3 by pen", COLOR_MODE_TOOL_PEN, &gEditPenColors[3], "ramp200"},
      {"pen 4 by direction", COLOR_MODE_CUT_SIDE, &gEditPenColors[4], "ramp250"},
      {"pen 7 by pen", COLOR_MODE_TOOL_PEN, &gEditPenColors[7], "ramp400"},
      {"up-cut by pen", COLOR_MODE_TOOL_PEN, &gEditUpCutColor, ""},
      {"up-cut by direction", COLOR_MODE_CUT_SIDE, &gEditUpCutColor, "ramp100"},
      {"vertical by direction", COLOR_MODE_CUT_SIDE, &gEditVerticalCutColor, "ramp200"},
      {"paint", COLOR_MODE_TOOL_PEN, &gEditPenkiColor, "ramp450"},
      {"discolouration", COLOR_MODE_TOOL_PEN, &gEditWorkColor2, "ramp50"},
      {"tool top", COLOR_MODE_TOOL_PEN, &gEditToolTopColor, "toolPen"},
      {"attachment", COLOR_MODE_TOOL_PEN, &gEditAttachmentColor, "attachmentPen"},
      {"control path", COLOR_MODE_TOOL_PEN, &gEditControlPathColor, "controlPathPens"},
      {"minus", COLOR_MODE_TOOL_PEN, &gEditMinusColor, "minusPen"},
      {"background", COLOR_MODE_TOOL_PEN, &gEditBackgroundColor, "backgroundBrush"},
  };
  for (const Case &c : cases) {
    ResetDefineSettingsState();
    gColorMode = c.colorMode;
    CopyColorsToEdit();
    if (c.edit) *c.edit = 0x00123456;
    EXPECT_EQ(Describe(PlanColorRebuild()), c.rebuilt) << c.what;
    ApplyColorSettings();
    // Every edited colour is active afterwards, rebuilt or not.
    for (const ColorSlot &slot : kColorSlots) EXPECT_EQ(*slot.active, *slot.edit) << c.what << " " << slot.settingsKey;
    EXPECT_EQ(Describe(PlanColorRebuild()), "") << c.what;
  }
}

TEST_F(ColorDialogs, PenColourStoredInDirectionModeShowsAfterSwitchingToPenMode) {
  gColorMode = COLOR_MODE_CUT_SIDE;
  CopyColorsToEdit();
  gEditPenColors[2] = 0x00010203;
  ApplyColorSettings();
  EXPECT_EQ(GetRampColour(150), gDownCutColor);
  gColorMode = COLOR_MODE_TOOL_PEN;
  EXPECT_EQ(GetRampColour(150), 0x00010203u);
}

TEST_F(ColorDialogs, ColourFileWithOneKeyRebuildsOnlyThatColour) {
  const std::string path = Path("one.ctc");
  ASSERT_TRUE(WriteWholeFile(path, "CUT-PATH COLOR (1,2,3)\n"));
  ASSERT_EQ(ReadColorFile(path.c_str()), 1);
  EXPECT_EQ(Describe(PlanColorRebuild()), "cutPathPens");
  ApplyColorSettings();
  EXPECT_EQ(gCutPathColor, 0x00030201u);
  EXPECT_EQ(gBackgroundColor, 0x00FFFFFFu);
}

TEST_F(ColorDialogs, OkStoresAChangedToolTopModeWithItsColour) {
  gPenColors[3] = 0x00030303;
  gCurToolPen = 3;
  struct Case {
    int32_t stored, chosen;
    uint32_t penColor;  // gToolPenColor afterwards (0: untouched)
  } cases[] = {
      {1, 0, 0x00030303},  // the current tool's pen
      {0, 1, 0x008000FF},  // "TOOL-TOP COLOR" (255,0,128)
      {1, 1, 0},
      {0, 0, 0},
  };
  for (const Case &c : cases) {
    gToolTopColorMode = c.stored;
    gToolPenColor = 0;
    CopyColorsToEdit();
    StoreColorSettings(c.chosen);
    EXPECT_EQ(gToolTopColorMode, c.chosen) << c.stored << "->" << c.chosen;
    EXPECT_EQ(gToolPenColor, c.penColor) << c.stored << "->" << c.chosen;
  }
}

TEST_F(ColorDialogs, TestAnswerStandsInForTheDialogAndCancelIsTheDefault) {
  EXPECT_EQ(RunColorDialog(nullptr, DLG_COLOR_SETTINGS), 0);  // no window natively
  static int32_t asked;
  gColorDialogAnswer = [](WindowHandle, int32_t id) {
    asked = id;
    gDiscolorationMode = 1;
    return 1;
  };
  EXPECT_EQ(RunColorDialog(nullptr, DLG_DISCOLORATION), 1);
  EXPECT_EQ(asked, DLG_DISCOLORATION);
  EXPECT_EQ(gDiscolorationMode, 1);
  gColorDialogAnswer = [](WindowHandle, int32_t) { return 7; };  // only 1 means OK
  EXPECT_EQ(RunColorDialog(nullptr, DLG_COLOR_SETTINGS), 0);
}

}  // namespace
