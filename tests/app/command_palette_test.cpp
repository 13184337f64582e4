// The palette's buttons: the key each one sends, and the pick flag that
// every key but backup (B) and undo (C) sets so that the next pick takes
// no cell under the cursor.
#include <gtest/gtest.h>

#include "../../resources/palette_ids.h"
#include "app/command_palette.h"
#include "view/picking.h"

namespace {

TEST(CommandPalette, EachButtonSendsItsKeyAndOnlyTheViewKeysSkipThePick) {
  struct Case {
    int control;
    char key;
    int picksNothing;
  } cases[] = {
      {165, 'R', 1}, {184, 'F', 1}, {223, 'Z', 1}, {218, 'W', 1}, {222, 'S', 1}, {175, '1', 1}, {176, '2', 1},
      {177, '3', 1}, {178, '4', 1}, {217, '5', 1}, {214, '6', 1}, {215, '7', 1}, {216, '8', 1}, {219, '9', 1},
      {224, '0', 1}, {182, 'U', 1}, {183, 'D', 1}, {185, 'P', 1}, {221, 'C', 0}, {220, 'B', 0},
  };
  for (const Case &c : cases) {
    gPickFromPalette = 0;
    EXPECT_EQ(PressPaletteButton(c.control), c.key) << c.control;
    EXPECT_EQ(gPickFromPalette, c.picksNothing) << c.control;
  }
  // B after a view key leaves the flag as that key set it.
  gPickFromPalette = 1;
  EXPECT_EQ(PressPaletteButton(IDC_PALETTE_BACKUP), 'B');
  EXPECT_EQ(gPickFromPalette, 1);
  gPickFromPalette = 0;
}

TEST(CommandPalette, OtherControlsSendNothing) {
  gPickFromPalette = 0;
  for (int control : {0, 1, 2, 164, 166, 225, 1049}) {
    EXPECT_EQ(PressPaletteButton(control), 0) << control;
    EXPECT_EQ(gPickFromPalette, 0) << control;
  }
}

// The buttons stand in the order of the label table: title, then R F Z W S
// 1 2 3 4 5 6 7 8 9 0 U D P C B.
TEST(CommandPalette, ButtonsFollowTheLabelOrder) {
  const char keys[] = "RFZWS1234567890UDPCB";
  ASSERT_EQ(sizeof keys - 1, (size_t)PALETTE_BUTTON_COUNT);
  for (int i = 0; i < PALETTE_BUTTON_COUNT; i++) EXPECT_EQ(kPaletteButtons[i].key, keys[i]) << i;
}

}  // namespace
