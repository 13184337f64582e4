// The NC file and help commands: NC selection through the open dialog, the
// NC file in the editor, the help file and web page through the shell, the
// version dialog and the point-path output, each with what it reports to a
// batch job.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/command_report.h"
#include "app/editor_link.h"
#include "app/file_dialogs.h"
#include "app/nc_file_dialog.h"
#include "app/plugin_loader.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/nc_commands.h"
#include "nc/nc_source.h"
#include "nc/verify_report.h"
#include "test_support.h"
#include "view/picking.h"
#include "work_command_support.h"

namespace {

std::vector<std::string> gShellTargets;
int gShellWorks = 1;
int gVersionShown = 0;
std::set<int> gEnabled;
std::vector<uintptr_t> gSentCommands;
std::vector<std::string> gEditorParameters;
std::string gChosen;
std::string gFilter;

int RecordShell(const char *target) {
  gShellTargets.push_back(target);
  return gShellWorks;
}
void RecordVersion() { gVersionShown++; }
void RecordEnable(int id, int enable) {
  if (enable) gEnabled.insert(id);
}
void RecordSent(void *, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == JOB_WM_COMMAND) gSentCommands.push_back(wParam);
}
const CommandSink kRecorder = {RecordSent, nullptr};

int EditorShell(WindowHandle, const char *, const char *parameters) {
  gEditorParameters.push_back(parameters);
  return 1;
}

// The dialog as a user answers it: the chosen file, or cancel ("").
int Answer(const char *filter, char *path, size_t capacity, int32_t *index) {
  gFilter.assign(filter, 120);
  if (gChosen.empty()) return 0;
  snprintf(path, capacity, "%s", gChosen.c_str());
  *index = 3;
  return 1;
}

int gSaveKindAsked = 0;
int CancelSave(int kind, char *, size_t, int *) {
  gSaveKindAsked = kind;
  return 0;
}
int ChooseSave(int kind, char *path, size_t capacity, int *) {
  gSaveKindAsked = kind;
  snprintf(path, capacity, "D:\\out\\points.nc");
  return 1;
}

class NcCommandTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetWorkCommandTestState();
    ResetSettingsState();
    ResetPluginLoaderState();
    ResetEditorLinkState();
    // Notepad is never looked for: only the start is seen.
    gEditorPlatform = kSystemEditorPlatform;
    gEditorPlatform.shellExecute = EditorShell;
    gNcSelected = 0;
    gReadPluginIndex = -1;
    gNcFilterIndex = 1;
    gShellTargets.clear();
    gShellWorks = 1;
    gVersionShown = 0;
    gEnabled.clear();
    gSentCommands.clear();
    gEditorParameters.clear();
    gChosen.clear();
    gFilter.clear();
    gCommandHooks = CommandHooks{};
    gCommandHooks.openWithShell = RecordShell;
    gCommandHooks.showVersionDialog = RecordVersion;
    gCommandHooks.enableCommand = RecordEnable;
    gWindowSink = &kRecorder;
    gNcDialogResponder = Answer;
  }
  void TearDown() override {
    gNcDialogResponder = nullptr;
    SetSaveFileResponder(nullptr);
    gWindowSink = nullptr;
    gCommandHooks = CommandHooks{};
    ResetEditorLinkState();
    ScratchFolderTest::TearDown();
  }
  // Runs the command as the batch job would see it.
  CommandReport Run(int id) {
    BeginCommandReport();
    intptr_t result = -1;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, 0, &result));
    result_ = result;
    CommandReport report = gCommandReport;
    EndCommandReport();
    return report;
  }
  intptr_t result_ = 0;
};

TEST_F(NcCommandTest, DialogChoiceSelectsTheFileAndEnablesTheRuns) {
  ASSERT_TRUE(WriteWholeFile(Path("part.nc"), "%\nG00X0\n%\n"));
  gWorkFileGiven = 1;  // no question about the work
  gJumpLine = 5, gEditorLine = 6, gNcLineCounter = 7;
  gChosen = Path("part.nc");
  CommandReport r = Run(IDM_NC_SELECT);
  EXPECT_EQ(r.outcome, COMMAND_DONE) << r.reason;
  EXPECT_EQ(std::string(gNcFilePath), Path("part.nc"));
  EXPECT_EQ(std::string(gNcDir), folder_);
  EXPECT_EQ(gNcFilterIndex, 3);
  EXPECT_EQ(gNcSelected, 1);
  EXPECT_EQ(gJumpLine + gEditorLine + gNcLineCounter, 0);
  for (int id : {IDM_NC_REPORT, IDM_NC_EDIT, IDM_RUN_REAL, IDM_RUN_SKIP, IDM_RUN_RESULT, IDM_FAST_RUN_SKIP,
                 IDM_FAST_RUN_RESULT, IDM_RUN_OPTIMIZE, IDM_RUN_TIP_PATH, IDM_RUN_COMMAND_PATH})
    EXPECT_TRUE(gEnabled.count(id)) << id;
  // The user's own pattern comes first, then the NC files and all files.
  const char expected[] = "user specified files(*.NC)\0*.NC\0NC-File(*.NC)\0*.NC\0All(*.*)\0*.*\0";
  EXPECT_EQ(gFilter.substr(0, sizeof expected), std::string(expected, sizeof expected));
  EXPECT_TRUE(gSentCommands.empty());
}

TEST_F(NcCommandTest, CancelledDialogResetsTheLineStateOnly) {
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\old.nc");
  gNcSelected = 1;
  gJumpLine = 5, gEditorLine = 6, gNcLineCounter = 7;
  CommandReport r = Run(IDM_NC_SELECT);
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  EXPECT_EQ(result_, 0);
  EXPECT_STREQ(gNcFilePath, "C:\\old.nc");
  EXPECT_EQ(gNcSelected, 1);
  EXPECT_TRUE(gEnabled.empty());
  EXPECT_EQ(gJumpLine + gEditorLine + gNcLineCounter, 0);
}

// "SELECT OPEN": the editor follows a successful selection, never a job's.
TEST_F(NcCommandTest, SelectionOpensTheEditorWhenAskedOutsideBatchMode) {
  ASSERT_TRUE(WriteWholeFile(Path("part.nc"), "%\nG00X0\n%\n"));
  gWorkFileGiven = 1;
  gSelectOpenEditor = 1;
  gChosen = Path("part.nc");
  Run(IDM_NC_SELECT);
  ASSERT_EQ(gSentCommands.size(), 1u);
  EXPECT_EQ(gSentCommands[0], (uintptr_t)IDM_NC_EDIT);
  gSentCommands.clear();
  gBatchMode = 1;
  gNcFileGiven = 1;
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("part.nc").c_str());
  Run(IDM_NC_SELECT);
  EXPECT_TRUE(gSentCommands.empty());
  gBatchMode = 0;
}

// A name given with forward slashes, as scripts write them, is a path like
// any other: the outputs named after it go beside it, not into the folder
// above under the name of its folder.
TEST_F(NcCommandTest, GivenNameWithForwardSlashesIsTheFilesPath) {
  MakeFolder(Path("sub.v2"));
  ASSERT_TRUE(WriteWholeFile(Path("sub.v2\\part"), "%\nG00X0\n%\n"));
  gWorkFileGiven = 1;
  gBatchMode = 1;
  gVerifyNaming = 2;
  snprintf(gVerifySuffix, sizeof gVerifySuffix, "txt");
  for (const char *given : {"sub.v2/part", "./sub.v2/part", "sub.v2\\part"}) {
    snprintf(gNcDir, sizeof gNcDir, "%s", folder_.c_str());
    gNcFileGiven = 1;
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", given);
    CommandReport r = Run(IDM_NC_SELECT);
    EXPECT_EQ(r.outcome, COMMAND_DONE) << given << ": " << r.reason;
    EXPECT_EQ(std::string(gNcFilePath), Path("sub.v2\\part")) << given;
    char report[260];
    ASSERT_TRUE(BuildVerifyReportPath(report, sizeof report)) << given;
    EXPECT_EQ(std::string(report), Path("sub.v2\\part_verify.txt")) << given;
  }
  gBatchMode = 0;
  gVerifyNaming = 1;
}

TEST_F(NcCommandTest, NcEditOpensOnlyAFileOfTheBuiltInReader) {
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\nc\\p.nc");
  snprintf(gEditorProgram, sizeof gEditorProgram, "%s", "notepad");
  struct Case {
    int32_t selected, readPlugin;
    int launched;
  } cases[] = {{0, -1, 0}, {1, 1, 0}, {2, 0, 0}, {1, -1, 1}, {2, -1, 1}};
  for (const Case &c : cases) {
    gEditorParameters.clear();
    gNcSelected = c.selected;
    gReadPluginIndex = c.readPlugin;
    CommandReport r = Run(IDM_NC_EDIT);
    EXPECT_EQ(r.outcome, c.launched ? COMMAND_DONE : COMMAND_FAILED) << c.selected << " " << c.readPlugin;
    EXPECT_EQ(gEditorParameters.size(), (size_t)c.launched);
    EXPECT_EQ(result_, 0);
  }
  EXPECT_EQ(gEditorParameters[0], "\"C:\\nc\\p.nc\"");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(NcCommandTest, HelpAndHomePageGoToTheShell) {
  snprintf(gHelpPath, sizeof gHelpPath, "%s", "C:\\paxlom\\HELP\\index.htm");
  EXPECT_EQ(Run(IDM_HELP).outcome, COMMAND_DONE);
  EXPECT_EQ(Run(IDM_HOME_PAGE).outcome, COMMAND_DONE);
  ASSERT_EQ(gShellTargets.size(), 2u);
  EXPECT_EQ(gShellTargets[0], "C:\\paxlom\\HELP\\index.htm");
  EXPECT_EQ(gShellTargets[1], kHomePageAddress);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  // A help file the shell cannot open is said, not passed over.
  gShellWorks = 0;
  CommandReport r = Run(IDM_HELP);
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  EXPECT_STREQ(r.reason, "The file cannot be opened.: C:\\paxlom\\HELP\\index.htm");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "C:\\paxlom\\HELP\\index.htm");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The file cannot be opened.");
}

TEST_F(NcCommandTest, VersionDialogOnlyWithTheWindow) {
  EXPECT_EQ(Run(IDM_VERSION_INFO).outcome, COMMAND_DONE);
  EXPECT_EQ(gVersionShown, 1);
  gBatchMode = 1;
  EXPECT_EQ(Run(IDM_VERSION_INFO).outcome, COMMAND_FAILED);
  EXPECT_EQ(gVersionShown, 1);
  gBatchMode = 0;
}

// A cancelled save dialog ends the command before the writer; a choice
// leaves the path and folder the writer uses.
TEST_F(NcCommandTest, PointPathOutputAsksForTheFileFirst) {
  snprintf(gPointPathNcPath, sizeof gPointPathNcPath, "paxlom");
  snprintf(gNcDir, sizeof gNcDir, "C:\\nc");
  SetSaveFileResponder(CancelSave);
  CommandReport r = Run(IDM_OUTPUT_NC);
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_STREQ(gPointPathNcPath, "paxlom");
  EXPECT_STREQ(gNcDir, "C:\\nc");
  SetSaveFileResponder(ChooseSave);
  Run(IDM_OUTPUT_NC);
  SetSaveFileResponder(nullptr);
  EXPECT_EQ(gSaveKindAsked, SAVE_KIND_NC);
  EXPECT_STREQ(gPointPathNcPath, "D:\\out\\points.nc");
  EXPECT_STREQ(gNcDir, "D:\\out");
}

// A point path that cannot be written (its folder is gone, the disk is
// full, another program holds the file) is told, not only to a job.
TEST_F(NcCommandTest, PointPathThatCannotBeWrittenIsTold) {
  float xyz[2][3] = {{1, 2, 0}, {3, 4, 0}};
  uint8_t pen[2] = {1, 0};
  float (*savedXyz)[3] = gPointXyz;
  uint8_t *savedPen = gPointPenDown;
  int32_t savedCount = gPointCount;
  gPointXyz = xyz;
  gPointPenDown = pen;
  gPointCount = 2;
  SetSaveFileResponder(ChooseSave);  // D:\out, which is not there
  CommandReport r = Run(IDM_OUTPUT_NC);
  SetSaveFileResponder(nullptr);
  gPointXyz = savedXyz;
  gPointPenDown = savedPen;
  gPointCount = savedCount;
  EXPECT_EQ(r.outcome, COMMAND_FAILED);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The NC data could not be written.\nD:\\out\\points.nc");
}

}  // namespace
