// The print and image commands: the printed size, what each way a print can
// end shows and reports, and the image's dialog and writer, with fakes in
// place of the picture and the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_line.h"  // gBatchMode
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "defs/settings.h"  // gDmfDir
#include "mainwnd/commands.h"
#include "mainwnd/output_commands.h"
#include "test_support.h"
#include "work_command_support.h"

namespace {

std::vector<std::string> gCalls;  // the hooks and the dialog, in order
int gPrintOutcome = PRINT_DONE;
int gImageWritten = 1;
std::string gAnswer;  // the save dialog's choice; "" cancels
std::string gProposed;
int gDialogKind = 0;

void FakePrepare(WindowHandle) { gCalls.push_back("prepare"); }
int FakeSave(const char *path) {
  gCalls.push_back(std::string("save ") + path);
  return gImageWritten;
}
int FakePrint(WindowHandle) {
  gCalls.push_back("print");
  return gPrintOutcome;
}
void FakeWait(int on) { gCalls.push_back(on ? "wait" : "cursor"); }
int AnswerSave(int kind, char *path, size_t capacity, int *filterIndex) {
  gCalls.push_back("dialog");
  gDialogKind = kind;
  gProposed = path;
  if (gAnswer.empty()) return 0;
  snprintf(path, capacity, "%s", gAnswer.c_str());
  *filterIndex = 1;
  return 1;
}

class OutputCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetWorkCommandTestState();
    ResetOutputCommandState();
    ResetFileDialogState();
    ClearRecordedMessageBoxes();
    gCalls.clear();
    gPrintOutcome = PRINT_DONE;
    gImageWritten = 1;
    gAnswer.clear();
    gProposed.clear();
    gDialogKind = 0;
    gBatchMode = 0;
    gOutputCommandHooks = OutputCommandHooks{FakePrepare, FakeSave, FakePrint};
    gCommandHooks = CommandHooks{};
    gCommandHooks.setWaitCursor = FakeWait;
    SetSaveFileResponder(AnswerSave);
  }
  void TearDown() override {
    SetSaveFileResponder(nullptr);
    gOutputCommandHooks = OutputCommandHooks{};
    gCommandHooks = CommandHooks{};
    gBatchMode = 0;
  }
  CommandReport Run(int id) {
    BeginCommandReport();
    intptr_t result = -1;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, 0, &result));
    EXPECT_EQ(result, 0);
    CommandReport report = gCommandReport;
    EndCommandReport();
    return report;
  }
};

// A view of w x h screen pixels printed at the printer's resolution; a
// picture larger than the page's printable area is made smaller, both sides
// alike, until it fits (the page is 6716 x 4658 device pixels: A4 landscape
// at 600 dpi less the margins).
TEST(PrintedPictureSize, ScalesEachSideByTheResolutionsAndFitsThePage) {
  struct Case {
    int32_t w, h, printerX, printerY, screenX, screenY, pageW, pageH, wantW, wantH;
  } cases[] = {
      {800, 600, 600, 600, 96, 96, 6716, 4658, 5000, 3750},   // 600 / 96 = 6.25; fits
      {800, 600, 96, 96, 96, 96, 6716, 4658, 800, 600},       // same resolution
      {1023, 601, 600, 600, 96, 96, 6716, 4658, 6393, 3756},  // 6393.75 and 3756.25
      {800, 600, 600, 300, 96, 120, 6716, 4658, 5000, 1500},  // sides scaled apart: 6.25 and 2.5
      {640, 480, 0, 300, 96, 96, 6716, 4658, 640, 1500},      // an unknown resolution keeps its side
      // 7062.5 x 6037.5 is too high: 4658 / 6037.5 of it, 5448.63 x 4658
      {1130, 966, 600, 600, 96, 96, 6716, 4658, 5448, 4658},
      // 11250 x 3125 is too wide: 6716 / 11250 of it, 6716 x 1865.55
      {1800, 500, 600, 600, 96, 96, 6716, 4658, 6716, 1865},
      // too high and too wide: the height decides, 7500 x 7500 to 4658 x 4658
      {1200, 1200, 600, 600, 96, 96, 6716, 4658, 4658, 4658},
      {1130, 966, 600, 600, 96, 96, 0, 0, 7062, 6037},  // no page size known: as scaled
  };
  for (const Case &c : cases) {
    int32_t w = -1, h = -1;
    PrintedPictureSize(c.w, c.h, c.printerX, c.printerY, c.screenX, c.screenY, c.pageW, c.pageH, &w, &h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " at " << c.printerX;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " at " << c.printerY;
  }
}

TEST_F(OutputCommandTest, EachEndOfAPrintIsToldAndReported) {
  struct Case {
    int outcome;
    CommandOutcome reported;
    const char *caption;  // null: no box
    const char *text;
  } cases[] = {
      {PRINT_DONE, COMMAND_DONE, nullptr, nullptr},
      {PRINT_CANCELLED, COMMAND_FAILED, nullptr, nullptr},
      {PRINT_NO_PRINTER, COMMAND_FAILED, "PAXLOM2000", "No printer is available. Install a printer and try again."},
      {PRINT_NO_RASTER, COMMAND_FAILED, "Error", "Cannot Print Raster Images"},
      {PRINT_FAILED, COMMAND_FAILED, "PAXLOM2000", "The view could not be printed."},
  };
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    gCalls.clear();
    gPrintOutcome = c.outcome;
    CommandReport r = Run(IDM_PRINT);
    EXPECT_EQ(r.outcome, c.reported) << c.outcome;
    EXPECT_EQ(gCalls, std::vector<std::string>{"print"}) << c.outcome;
    if (!c.caption) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0) << c.outcome;
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1) << c.outcome;
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
    EXPECT_TRUE(GetRecordedMessageBox(0)->flags & MSGBOX_TOPMOST);
    EXPECT_STREQ(r.reason, c.outcome == PRINT_NO_RASTER ? "Error: Cannot Print Raster Images" : c.text);
  }
}

TEST_F(OutputCommandTest, ImageTakesThePictureThenAsksForTheNameAndWritesIt) {
  snprintf(gImagePath, sizeof gImagePath, "%s", "bracket");  // the loaded work's name
  snprintf(gDmfDir, sizeof gDmfDir, "%s", "C:\\work");
  gAnswer = "C:\\pictures\\bracket.png";
  CommandReport r = Run(IDM_SAVE_IMAGE);
  EXPECT_EQ(r.outcome, COMMAND_DONE) << r.reason;
  EXPECT_EQ(gDialogKind, SAVE_KIND_IMAGE);
  EXPECT_EQ(gProposed, "bracket");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"prepare", "dialog", "wait", "save C:\\pictures\\bracket.png", "cursor"}));
  // The next image is proposed under the name just chosen, in its folder.
  EXPECT_STREQ(gImagePath, "C:\\pictures\\bracket.png");
  EXPECT_STREQ(gDmfDir, "C:\\pictures");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(OutputCommandTest, ImageNotChosenOrNotWritten) {
  // Cancelled: nothing is written and nothing is shown.
  snprintf(gImagePath, sizeof gImagePath, "%s", "bracket");
  CommandReport r = Run(IDM_SAVE_IMAGE);
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"prepare", "dialog", "cursor"}));
  EXPECT_STREQ(gImagePath, "bracket");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  // The writer fails: the user is told which file was not made.
  gCalls.clear();
  gAnswer = "Q:\\gone\\view.png";
  gImageWritten = 0;
  r = Run(IDM_SAVE_IMAGE);
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The image could not be saved: Q:\\gone\\view.png");
  EXPECT_STREQ(r.reason, "The image could not be saved: Q:\\gone\\view.png");
}

// Both need a user at the dialogs: a batch job fails them without a box,
// and without the window (natively) nothing pretends to be printed.
TEST_F(OutputCommandTest, NoUserOrNoWindowFailsWithoutTouchingThePicture) {
  gBatchMode = 1;
  for (int id : {IDM_PRINT, IDM_SAVE_IMAGE}) {
    CommandReport r = Run(id);
    EXPECT_EQ(r.outcome, COMMAND_FAILED) << id;
    EXPECT_STREQ(r.reason, "a dialog cannot be answered in a batch job") << id;
  }
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  gBatchMode = 0;
  gOutputCommandHooks = OutputCommandHooks{};
  for (int id : {IDM_PRINT, IDM_SAVE_IMAGE}) EXPECT_EQ(Run(id).outcome, COMMAND_FAILED) << id;
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

}  // namespace
