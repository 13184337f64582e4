// The window-free rules of the keys, with values worked out by hand: the
// tilt steps of U and D, the turn keys, the difference display switch, the
// W key's margins and the snapshot's fallback names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../view/render_test_support.h"
#include "defs/define_settings.h"
#include "mainwnd/view_keys.h"
#include "view/input_state.h"
#include "view/view_state.h"

namespace {

// Calls the key functions directly and checks what they return together with the view globals they
// change. The angle tests put a start view and the Ctrl flag into globals, press a key through
// ApplyAngleKey, then read the angles back along with the result code. The difference-side,
// zoom-margin and snapshot tests cover functions that take their input as arguments, from the view
// rectangle globals or through a callback. SetUp resets the shared state first, so no test depends
// on the one before it.
class ViewKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetRenderTestState();
    ResetInputState();
    ResetViewState();
  }
  // Ctrl is a global that two tests leave held, so it is cleared here for whatever test runs next
  // in the same program.
  void TearDown() override { ResetInputState(); }
  // Starts a test from any view without pressing keys; the rotation is updated only after both
  // angles are set.
  void SetAngles(float a, float b) {
    gViewAngleA = a;
    gViewAngleB = b;
    UpdateViewRotation();
  }
};

TEST_F(ViewKeysTest, TiltStepsThroughFiveFifteenToEightyFive) {
  SetAngles(0.0f, 0.0f);
  // Steps are 10 degrees between 5 and 85 but only 5 at either end. Whole numbers this small are
  // exact in a float, so plain equality holds.
  const float down[] = {5, 15, 25, 35, 45, 55, 65, 75, 85, 90};
  for (float b : down) {
    EXPECT_EQ(ApplyAngleKey('D'), VIEW_KEY_APPLY);
    EXPECT_EQ(gViewAngleB, b);
  }
  EXPECT_EQ(ApplyAngleKey('D'), VIEW_KEY_NONE);  // at the side view already
  EXPECT_EQ(gViewAngleB, 90.0f);
  const float up[] = {85, 75, 65, 55, 45, 35, 25, 15, 5, 0};
  for (float b : up) {
    EXPECT_EQ(ApplyAngleKey('U'), VIEW_KEY_APPLY);
    EXPECT_EQ(gViewAngleB, b);
  }
  EXPECT_EQ(ApplyAngleKey('U'), VIEW_KEY_NONE);
  // Ctrl applies the unchanged view again.
  gCtrlHeld = 1;
  EXPECT_EQ(ApplyAngleKey('U'), VIEW_KEY_APPLY);
  EXPECT_EQ(gViewAngleB, 0.0f);
  SetAngles(0.0f, 90.0f);
  EXPECT_EQ(ApplyAngleKey('D'), VIEW_KEY_APPLY);
  EXPECT_EQ(gViewAngleB, 90.0f);
}

// Each row sets its own start view, so the order of rows does not matter. Turns wrap into 0 to
// below 360: 345 + 15 gives 0, and 200 + 180 gives 20. Keys 1 to 4 change only the first angle,
// while 8, 9 and 0 set both.
TEST_F(ViewKeysTest, TurnKeys) {
  struct Case {
    float a, b;
    int key;
    float a2, b2;
    int result;
  } const cases[] = {
      {10, 45, '5', 355, 45, VIEW_KEY_APPLY},  // 10 - 15 below 0
      {20, 45, '5', 5, 45, VIEW_KEY_APPLY},
      {350, 45, '6', 5, 45, VIEW_KEY_APPLY},
      {345, 45, '6', 0, 45, VIEW_KEY_APPLY},
      {200, 45, '7', 20, 45, VIEW_KEY_APPLY},
      {100, 45, '7', 280, 45, VIEW_KEY_APPLY},
      {0, 45, '1', 225, 45, VIEW_KEY_APPLY},
      {225, 45, '1', 225, 45, VIEW_KEY_NONE},  // the second press draws nothing
      {0, 45, '2', 135, 45, VIEW_KEY_APPLY},
      {0, 45, '3', 45, 45, VIEW_KEY_APPLY},
      {315, 30, '4', 315, 30, VIEW_KEY_NONE},
      {45, 45, '8', 0, 90, VIEW_KEY_APPLY},
      {0, 90, '8', 0, 90, VIEW_KEY_REDRAW},  // the same view is drawn again
      {45, 45, '9', 270, 90, VIEW_KEY_APPLY},
      {270, 90, '9', 270, 90, VIEW_KEY_REDRAW},
      {45, 45, '0', 0, 0, VIEW_KEY_APPLY},
      {0, 0, '0', 0, 0, VIEW_KEY_REDRAW},
      {0, 0, 'Q', 0, 0, VIEW_KEY_NONE},
  };
  for (const Case &c : cases) {
    SetAngles(c.a, c.b);
    EXPECT_EQ(ApplyAngleKey(c.key), c.result) << (char)c.key << " at " << c.a;
    EXPECT_EQ(gViewAngleA, c.a2) << (char)c.key << " at " << c.a;
    EXPECT_EQ(gViewAngleB, c.b2) << (char)c.key << " at " << c.a;
  }
  // With Ctrl held, both kinds of unchanged view are applied: '1' at 225 gave NONE above and '0'
  // at (0, 0) gave REDRAW.
  gCtrlHeld = 1;
  SetAngles(225, 45);
  EXPECT_EQ(ApplyAngleKey('1'), VIEW_KEY_APPLY);
  SetAngles(0, 0);
  EXPECT_EQ(ApplyAngleKey('0'), VIEW_KEY_APPLY);
}

// The state is 0 hidden, 1 both sides, 2 plus, 3 minus. The key of the state already shown hides
// it; another key switches straight over.
TEST_F(ViewKeysTest, DifferenceKeysSwitchTheShownSide) {
  EXPECT_EQ(NextDifferenceShown(0, 'L'), 1);
  EXPECT_EQ(NextDifferenceShown(1, 'L'), 0);  // L, L shows and hides both sides
  EXPECT_EQ(NextDifferenceShown(1, '+'), 2);  // L, + switches to the plus side
  EXPECT_EQ(NextDifferenceShown(2, '+'), 0);
  EXPECT_EQ(NextDifferenceShown(2, '-'), 3);
  EXPECT_EQ(NextDifferenceShown(3, 'L'), 1);
  // This numbering differs from the shown state: minus is -1 here but 3 there.
  EXPECT_EQ(DifferenceKeySide('L'), 0);
  EXPECT_EQ(DifferenceKeySide('+'), 1);
  EXPECT_EQ(DifferenceKeySide('-'), -1);
}

TEST_F(ViewKeysTest, ZoomMarginsAreHalfTheViewOverTheRate) {
  gViewRect = ScreenRect{140, 15, 940, 615};
  gViewWidth = 800;
  gViewHeight = 600;
  // 800 / (2 * 5) = 80 and 600 / (2 * 5) = 60, so inside means X 221 to 859 and Y 76 to 554, with
  // the margin lines themselves outside.
  gExpandRate = 5.0f;  // margins 80 and 60
  EXPECT_TRUE(IsInsideZoomMargins(540, 315));
  EXPECT_TRUE(IsInsideZoomMargins(221, 76));
  EXPECT_FALSE(IsInsideZoomMargins(220, 315));  // on the margin
  EXPECT_FALSE(IsInsideZoomMargins(540, 75));
  EXPECT_TRUE(IsInsideZoomMargins(859, 554));
  EXPECT_FALSE(IsInsideZoomMargins(860, 315));
  EXPECT_FALSE(IsInsideZoomMargins(540, 555));
  // 800 / 6 = 133.3, so the left margin ends at 140 + 133 = 273 and 274 is the first X inside.
  gExpandRate = 3.0f;  // 133 and 100, truncated
  EXPECT_TRUE(IsInsideZoomMargins(274, 116));
  EXPECT_FALSE(IsInsideZoomMargins(273, 116));
}

std::vector<std::string> sTried;
int sWritable = 0;  // the name index that can be written, -1 none

// The name is stored before the comparison, so its index is size - 1; with sWritable at -1 no
// index matches and each save fails.
int RecordSave(const char *name, void *) {
  sTried.push_back(name);
  return (int)sTried.size() - 1 == sWritable;
}

TEST_F(ViewKeysTest, SnapshotFallsBackToNumberedNames) {
  char name[16];
  // The index counts from an empty list, so the list is cleared before each call.
  sTried.clear();
  sWritable = 0;
  ASSERT_EQ(SaveWithNumberedFallback(RecordSave, nullptr, name, sizeof name), 1);
  EXPECT_STREQ(name, "tmp.png");
  sTried.clear();
  sWritable = 1;
  ASSERT_EQ(SaveWithNumberedFallback(RecordSave, nullptr, name, sizeof name), 1);
  EXPECT_STREQ(name, "tmp1.png");
  ASSERT_EQ(sTried.size(), 2u);
  sTried.clear();
  // With each name refused, the plain name and tmp1 to tmp9 make ten tries before 0 is returned.
  sWritable = -1;
  EXPECT_EQ(SaveWithNumberedFallback(RecordSave, nullptr, name, sizeof name), 0);
  ASSERT_EQ(sTried.size(), 10u);
  EXPECT_EQ(sTried[0], "tmp.png");
  EXPECT_EQ(sTried[9], "tmp9.png");
}

}  // namespace
