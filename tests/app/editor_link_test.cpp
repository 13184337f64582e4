// The external editor link against a recorded editor platform: the kind and
// command line each editor gets, the window search and link, the messages
// that make a linked editor follow a run or jump, the close at the end, the
// Hidemaru macro file and the pxeditor roads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/sysinfo.h"
#include "defs/settings.h"
#include "nc/nc_source.h"
#include "test_support.h"

namespace {

// One window message as FakeSend received it. The tests compare whole lists of these, so the
// number, the order and the arguments of the messages must all agree.
struct SentMessage {
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const SentMessage &o) const {
    return window == o.window && message == o.message && wParam == o.wParam && lParam == o.lParam;
  }
};

// A window the fake system shows for part of a launch. Time is counted in calls of FakeSleep, not
// in milliseconds, so fromPoll 3 means found after the third sleep.
struct FakeWindow {
  WindowHandle window, parent;
  std::string title;
  int64_t created;
  int fromPoll;       // shows up at this poll (1-based)
  int untilPoll = 0;  // gone from this poll on; 0 never
};

// What the editor side saw and holds.
struct Editor {
  // programs and parameters grow together, one entry per FakeShell call, so the same index in both
  // describes one start. searched keeps the titles asked for, found or not.
  std::vector<std::string> programs, parameters, searched;
  std::vector<SentMessage> sent;
  std::vector<FakeWindow> windows;
  std::vector<WindowHandle> fronted;
  // Serves as the clock: Visible compares it with the poll numbers of each FakeWindow.
  int sleeps = 0;
  // Answers of FakeShell and FakeSend. Set to 0 they report a failure, but the call is still
  // recorded.
  int shellWorks = 1;
  int sendWorks = 1;
  // A handle the user is taken to have closed: FakeIsWindow denies it and Visible hides it,
  // whatever its poll range says.
  WindowHandle gone = nullptr;
} gEditor;

// The range is half open: a window with fromPoll 1 and untilPoll 3 is there after the first and
// second sleep and gone after the third.
int Visible(const FakeWindow &w) {
  return gEditor.sleeps >= w.fromPoll && (!w.untilPoll || gEditor.sleeps < w.untilPoll) && w.window != gEditor.gone;
}

// A null parameter string is stored as an empty one, which keeps the two lists in step.
int FakeShell(WindowHandle, const char *program, const char *parameters) {
  gEditor.programs.push_back(program);
  gEditor.parameters.push_back(parameters ? parameters : "");
  return gEditor.shellWorks;
}
// The whole title must match exactly. A failed search is logged too, so the tests can check which
// titles are tried and in what order.
WindowHandle FakeFind(const char *title) {
  gEditor.searched.push_back(title);
  for (const FakeWindow &w : gEditor.windows)
    if (Visible(w) && w.title == title) return w.window;
  return nullptr;
}
// Passes the visible windows in list order and stops when the visitor returns 0. The title pointer
// in info belongs to gEditor.windows.
void FakeEnum(int (*visit)(const EditorWindowInfo *, void *), void *context) {
  for (const FakeWindow &w : gEditor.windows) {
    if (!Visible(w)) continue;
    EditorWindowInfo info = {w.window, w.parent, w.title.c_str(), w.created};
    if (!visit(&info, context)) return;
  }
}
// Any handle other than null and gone counts as open, even one not listed in gEditor.windows. That
// lets a test link an arbitrary number without setting up a FakeWindow.
int FakeIsWindow(WindowHandle window) { return window && window != gEditor.gone; }
void FakeFront(WindowHandle window) { gEditor.fronted.push_back(window); }
// Recorded before the answer is given, so a message that times out still counts as sent.
int FakeSend(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  gEditor.sent.push_back({window, message, wParam, lParam});
  return gEditor.sendWorks;
}
// Only the K2Editor message name gets a number. 0xC123 is made up and turns up again as the
// message expected in the K2 cases; any other name would give 0.
uint32_t FakeRegister(const char *name) { return strcmp(name, "K2EDITOR LINEJUMP") == 0 ? 0xC123 : 0; }
// Returns at once and moves the poll clock on by one. The check holds the wait at 100 ms, so ten
// polls make one second in real use.
void FakeSleep(int ms) {
  EXPECT_EQ(ms, 100);
  gEditor.sleeps++;
}

// Turns a small number into a handle. The fakes compare and store handles but do not dereference
// them.
WindowHandle Handle(uintptr_t n) { return (WindowHandle)n; }

// The macro file is a text file: CR LF on Windows.
std::string ReadText(const std::string &path) {
  std::string out;
  for (char c : ReadWholeFile(path))
    if (c != '\r') out += c;
  return out;
}

// The first two are the Windows messages WM_COMMAND and WM_KEYUP; the TeraPad jump is WM_USER plus
// 100.
const uint32_t kCommand = 0x0111, kKeyUp = 0x0101, kTeraPadJump = 0x0400 + 100;

// Starts each test with no link, no plug-in, the fake platform and one NC file chosen. Program
// picks the editor and Link fakes a finished link.
class EditorLinkTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetSettingsState();
    ResetPluginLoaderState();
    ResetProgressState();
    ResetEditorLinkState();
    // The message box texts are compared in English.
    gEnglishUi = 1;
    gEditor = Editor{};
    // Installed after ResetEditorLinkState; tests that call the reset again also install the
    // platform again before they launch.
    gEditorPlatform = EditorPlatform{FakeShell, FakeFind, FakeEnum, FakeIsWindow, FakeFront, FakeSend, FakeRegister,
                                     FakeSleep};
    gJumpLine = 0;
    gNcLineCounter = 0;
    // The space in the folder makes a missing quote show up in the expected command lines.
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\NC data\\a.nc");
  }
  void TearDown() override {
    // A test may have pointed module at an ordinary object, so the table is simply zeroed; no
    // later step may take it for a loaded library.
    memset(&gEditorPlugin, 0, sizeof gEditorPlugin);
    ResetEditorLinkState();
    ScratchFolderTest::TearDown();
  }
  // The default "%1" stands for an option the user has not changed: a known editor then gets its
  // own template, such as "/j=%2 %1" for TeraPad.
  void Program(const char *program, const char *option = "%1") {
    snprintf(gEditorProgram, sizeof gEditorProgram, "%s", program);
    snprintf(gEditorOption, sizeof gEditorOption, "%s", option);
  }
  // Sets the linked state without a launch. It leaves gEditorLinkedPath alone, so a test that
  // depends on the linked file must fill that in itself.
  void Link(int32_t kind, uintptr_t window) {
    gEditorKind = kind;
    gEditorWindow = Handle(window);
    gEditorLinked = 1;
  }
};

// Each editor starts on the NC file with its own option template, the path
// always in double quotes and the line to show.
TEST_F(EditorLinkTest, EachEditorGetsItsCommandLine) {
  // %2 is the jump line without its sign if it is not 0, else the line counter, and at least 1: -7
  // with counter 12 gives 7, 0 with 12 gives 12, 0 with 0 gives 1.
  struct Case {
    const char *program, *option;
    int32_t jumpLine, lineCounter;
    int32_t kind;  // after the launch
    const char *parameters;
  } cases[] = {
      {"C:\\Tools\\TeraPad.exe", "%1", 0, 0, EDITOR_KIND_TERAPAD, "/j=1 \"C:\\NC data\\a.nc\""},
      {"terapad", "%1", 0, 12, EDITOR_KIND_TERAPAD, "/j=12 \"C:\\NC data\\a.nc\""},
      {"C:\\Hidemaru\\Hidemaru.exe", "%1", -7, 12, EDITOR_KIND_HIDEMARU, "/j7 \"C:\\NC data\\a.nc\""},
      {"maruo", "%1", 3, 0, EDITOR_KIND_HIDEMARU, "/j3 \"C:\\NC data\\a.nc\""},
      {"K2Editor.EXE", "%1", 0, 0, EDITOR_KIND_K2, "/j1 \"C:\\NC data\\a.nc\""},
      // A template of the user's own stays.
      {"TeraPad.exe", "-n%2 -f %1", 0, 5, EDITOR_KIND_TERAPAD, "-n5 -f \"C:\\NC data\\a.nc\""},
      // MIW: the quote opened at the path closes the whole line.
      {"C:\\MIW\\MIW.exe", "%1 /l%2", 0, 4, EDITOR_KIND_PLAIN, "\"C:\\NC data\\a.nc /l4\""},
      {"notepad", "%1", 0, 9, EDITOR_KIND_PLAIN, "\"C:\\NC data\\a.nc\""},
      {"sakura.exe", "%1 -Y=%2", 0, 0, EDITOR_KIND_PLAIN, "\"C:\\NC data\\a.nc\" -Y=1"},
  };
  for (const Case &c : cases) {
    // Each case needs a fresh link state and a fresh record, since programs[0] and the sleep count
    // are read as belonging to this launch alone.
    ResetEditorLinkState();
    gEditorPlatform = EditorPlatform{FakeShell, FakeFind, FakeEnum, FakeIsWindow, FakeFront, FakeSend, FakeRegister,
                                     FakeSleep};
    gEditor = Editor{};
    Program(c.program, c.option);
    gJumpLine = c.jumpLine;
    gNcLineCounter = c.lineCounter;
    EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1) << c.program;
    ASSERT_EQ(gEditor.programs.size(), 1u) << c.program;
    EXPECT_EQ(gEditor.programs[0], c.program);
    EXPECT_EQ(gEditor.parameters[0], c.parameters) << c.program;
    EXPECT_EQ(gEditorKind, c.kind) << c.program;
    EXPECT_EQ(gEditorCanJump, c.kind >= 1 && c.kind <= 3) << c.program;
    EXPECT_EQ(gMiwEditor, strstr(c.program, "MIW") != nullptr) << c.program;
    // No window exists here, so the launch succeeds without a link: the return value tells only
    // that the editor was started.
    EXPECT_EQ(gEditorLinked, 0) << c.program;
    // Only the editors with line control are looked for, ten times.
    EXPECT_EQ(gEditor.sleeps, c.kind >= 1 && c.kind <= 3 ? 10 : 0) << c.program;
  }
}

TEST_F(EditorLinkTest, CommandLinesThatCannotBeBuiltSafelyAreRefused) {
  char line[64];
  // A double quote inside the path would end the quoted argument early, so the line is refused.
  EXPECT_EQ(BuildEditorCommandLine("%1", "C:\\a\"b.nc", 0, 1, line, sizeof line), 0);
  // 70 characters cannot fit into 64. The build fails instead of handing over a cut path.
  EXPECT_EQ(BuildEditorCommandLine("%1 /j%2", std::string(70, 'x').c_str(), 0, 1, line, sizeof line), 0);
  EXPECT_EQ(BuildEditorCommandLine("/j%2 %1", "C:\\a.nc", 0, 123, line, sizeof line), 1);
  EXPECT_STREQ(line, "/j123 \"C:\\a.nc\"");
  // Exactly full: 10 characters and the terminator in 11.
  EXPECT_EQ(BuildEditorCommandLine("%1", "C:\\ab.nc", 0, 1, line, 11), 1);
  // One character more: 9 for the path, 2 quotes and the terminator need 12 bytes, and 11 are
  // given.
  EXPECT_EQ(BuildEditorCommandLine("%1", "C:\\abc.nc", 0, 1, line, 11), 0);
  // Neither the launch nor the open goes ahead; the user is told.
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\a\"b.nc");
  Program("TeraPad.exe");
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 0);
  EXPECT_EQ(OpenFileInEditor(nullptr, "notepad", "C:\\x\"y.ini"), 0);
  EXPECT_TRUE(gEditor.programs.empty());
  // One message from the launch and one from the open.
  EXPECT_EQ(CountRecordedMessageBoxes(), 2);
}

TEST_F(EditorLinkTest, OpenFileInEditorQuotesTheFileAndReportsAShellFailure) {
  EXPECT_EQ(OpenFileInEditor(nullptr, "notepad", "C:\\Shop files\\paxlom.ini"), 1);
  // Even an editor with line control gets just the quoted file here, with no line option.
  EXPECT_EQ(OpenFileInEditor(nullptr, "C:\\K2\\K2Editor.exe", "C:\\shop\\tools.TTL"), 1);
  ASSERT_EQ(gEditor.parameters.size(), 2u);
  EXPECT_EQ(gEditor.parameters[0], "\"C:\\Shop files\\paxlom.ini\"");
  EXPECT_EQ(gEditor.parameters[1], "\"C:\\shop\\tools.TTL\"");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  gEditor.shellWorks = 0;
  EXPECT_EQ(OpenFileInEditor(nullptr, "nosuch.exe", "C:\\shop\\tools.TTL"), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  // The caption names the program that failed, which tells the user which setting to look at.
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "nosuch.exe");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The editor could not be started.");
}

// A missing editor: no second of polling for a window that cannot come.
TEST_F(EditorLinkTest, EditorThatDoesNotStartIsNotLookedFor) {
  Program("TeraPad.exe");
  gEditor.shellWorks = 0;
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 0);
  EXPECT_EQ(gEditor.sleeps, 0);
  EXPECT_EQ(gEditorLinked, 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 1);
}

TEST_F(EditorLinkTest, TeraPadAndK2EditorWindowsAreFoundByTheirTitlesInOrder) {
  Program("TeraPad.exe");
  gEditor.windows = {{Handle(0x50), nullptr, "a.nc * - TeraPad", 0, 3}};
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  // The sleep comes before the search, so a window that shows up at poll 3 costs exactly three
  // sleeps.
  EXPECT_EQ(gEditor.sleeps, 3);
  EXPECT_EQ(gEditorLinked, 1);
  EXPECT_EQ(gEditorWindow, Handle(0x50));
  EXPECT_STREQ(gEditorLinkedPath, "C:\\NC data\\a.nc");
  // At least two, because the earlier polls searched in vain as well. The second title is the one
  // with the change mark.
  ASSERT_GE(gEditor.searched.size(), 2u);
  EXPECT_EQ(gEditor.searched[0], "a.nc - TeraPad");
  EXPECT_EQ(gEditor.searched[1], "a.nc * - TeraPad");

  ResetEditorLinkState();
  gEditorPlatform = EditorPlatform{FakeShell, FakeFind, FakeEnum, FakeIsWindow, FakeFront, FakeSend, FakeRegister,
                                   FakeSleep};
  gEditor = Editor{};
  Program("K2Editor.exe");
  gEditor.windows = {{Handle(0x60), nullptr, "[変更]a.nc[C:\\NC data] - K2Editor", 0, 1}};
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditorWindow, Handle(0x60));
  // Exactly four: the window is there from the first poll and carries the last title tried. A
  // search before the first sleep would have added four more.
  ASSERT_EQ(gEditor.searched.size(), 4u);
  EXPECT_EQ(gEditor.searched[0], "a.nc[C:\\NC data] - K2Editor");
  EXPECT_EQ(gEditor.searched[1], "C:\\NC data\\a.nc - K2Editor");
  EXPECT_EQ(gEditor.searched[2], "a.nc - K2Editor");
  EXPECT_EQ(gEditor.searched[3], "[変更]a.nc[C:\\NC data] - K2Editor");
}

// Hidemaru: the newest process among the matching titles, but not while the
// editor's own bare window still hangs under it.
TEST_F(EditorLinkTest, HidemaruWindowIsTheNewestMatchingOneOnceItHasStarted) {
  Program("C:\\Hidemaru\\Hidemaru.exe");
  // A full path keeps the macro in the scratch folder; a bare name would place it beside the
  // program in C:\Hidemaru.
  snprintf(gEditorMacroName, sizeof gEditorMacroName, "%s", Path("jump.mac").c_str());
  gEditor.windows = {
      {Handle(1), nullptr, "C:\\NC data\\a.nc - 秀丸", 5, 1},
      {Handle(2), nullptr, "a.nc - 秀丸", 9, 1},
      {Handle(3), nullptr, "a.nc.bak - 秀丸", 20, 1},  // another file
      {Handle(4), nullptr, "a.nc - Notepad", 30, 1},   // another editor
      // Still starting during the first two polls.
      {Handle(9), Handle(2), "秀丸エディタ", 40, 1, 3},
  };
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditor.sleeps, 3);
  // Handle 2 (created 9) beats handle 1 (created 5). Handles 3 and 4 are newer but their titles do
  // not match, and handle 9 has held the link back until the third poll.
  EXPECT_EQ(gEditorWindow, Handle(2));
  EXPECT_EQ(gEditorLinked, 1);
  EXPECT_EQ(gHidemaruMacroCommand, 283);
  EXPECT_EQ(ReadText(Path("jump.mac")), "moveto 0,0;\n");
}

TEST_F(EditorLinkTest, TitleSuffixesOfMaruoAndHidemaru) {
  // Both programs are of the Hidemaru kind but differ in the title suffix they are recognised by.
  EditorProfile maruo, hidemaru;
  ChooseEditorProfile("maruo.exe", "C:\\nc\\b.nc", &maruo);
  ChooseEditorProfile("hidemaru", "C:\\nc\\b.nc", &hidemaru);
  struct Case {
    const EditorProfile *profile;
    const char *title;
    int matches;
  } cases[] = {
      {&maruo, "b.nc - Maruo", 1},
      {&maruo, "c:\\NC\\B.NC - Maruo", 1},  // the path without regard to case
      {&maruo, "b.nc - Mxruo", 0},
      {&maruo, "b.nc- Maruo", 0},
      {&maruo, "Maruo", 0},
      {&hidemaru, "b.nc - 秀丸", 1},
      {&hidemaru, "b.nc - ABCD", 1},  // only " - " is compared at the suffix's place
      {&hidemaru, "b.nc + 秀丸", 0},
      {&hidemaru, "b.ncx - 秀丸", 0},
  };
  // In the Japanese code page 秀丸 takes four bytes, as many as ABCD, so " - " stands at the same
  // distance from the end in both titles.
  for (const Case &c : cases) EXPECT_EQ(MatchesEditorTitle(c.profile, c.title), c.matches) << c.title;
}

TEST_F(EditorLinkTest, SecondEditOfTheSameFileOnlyBringsTheEditorToTheFront) {
  Program("TeraPad.exe");
  gEditor.windows = {{Handle(0x50), nullptr, "a.nc - TeraPad", 0, 1}};
  ASSERT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  ASSERT_EQ(gEditorLinked, 1);
  // The same path in other letter case must count as the linked file.
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "c:\\nc DATA\\A.NC");
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditor.programs.size(), 1u);
  ASSERT_EQ(gEditor.fronted.size(), 1u);
  EXPECT_EQ(gEditor.fronted[0], Handle(0x50));
  // A longer name that starts like the linked one is another file.
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\NC data\\a.nc.bak");
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditor.programs.size(), 2u);
  // The linked window closed by the user: the editor starts again.
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "C:\\NC data\\a.nc");
  // The link is put back by hand, so the outcome does not depend on what the launch for a.nc.bak
  // left behind.
  Link(EDITOR_KIND_TERAPAD, 0x50);
  snprintf(gEditorLinkedPath, sizeof gEditorLinkedPath, "%s", gNcFilePath);
  // The path still matches, so this shows that the launch also asks whether the window is alive
  // before it brings it to the front.
  gEditor.gone = Handle(0x50);
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditor.programs.size(), 3u);
  EXPECT_EQ(gEditor.fronted.size(), 1u);
}

// Case is folded for letters only: "ア" (0x83 0x41) and "ヂ" (0x83 0x61)
// name two files, while "表" (0x95 0x5C) stays one.
TEST_F(EditorLinkTest, OnlyLettersAreFoldedWhenTheLinkedFileIsCompared) {
  Program("TeraPad.exe");
  struct Case {
    const char *linked, *selected;
    size_t editorStarts;
  } cases[] = {
      {"C:\\NC data\\\x83\x41.nc", "C:\\NC data\\\x83\x61.nc", 1},
      {"C:\\NC data\\\x95\x5C\x83\x41.nc", "c:\\nc DATA\\\x95\x5C\x83\x41.NC", 0},
  };
  for (const Case &c : cases) {
    Link(EDITOR_KIND_TERAPAD, 0x50);
    snprintf(gEditorLinkedPath, sizeof gEditorLinkedPath, "%s", c.linked);
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", c.selected);
    // The record runs on through the loop, so the counts are taken as differences.
    size_t programs = gEditor.programs.size(), fronted = gEditor.fronted.size();
    EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
    EXPECT_EQ(gEditor.programs.size() - programs, c.editorStarts) << c.selected;
    // A launch either starts the editor or brings it to the front, exactly one of the two.
    EXPECT_EQ(gEditor.fronted.size() - fronted, 1 - c.editorStarts) << c.selected;
  }
}

TEST_F(EditorLinkTest, HidemaruMacroCommandFromTheSlot) {
  // The cases fit three runs: 145 + slot up to 15, 189 + slot from 16 to 30 (20 gives 209) and 203
  // + slot from 31 to 80. Slot -1 gives the same command as slot 80.
  struct Case {
    int32_t slot, command;
  } cases[] = {{-1, 283}, {0, 145}, {15, 160}, {16, 205}, {20, 209}, {30, 219}, {31, 234}, {80, 283}};
  for (const Case &c : cases) {
    gEditorMacroNo = c.slot;
    ComputeHidemaruMacroCommand();
    EXPECT_EQ(gHidemaruMacroCommand, c.command) << c.slot;
  }
  // 150 differs from the loop's last result, so the check shows that slot 81, past the end, leaves
  // the command untouched.
  gHidemaruMacroCommand = 150;
  gEditorMacroNo = 81;
  ComputeHidemaruMacroCommand();
  EXPECT_EQ(gHidemaruMacroCommand, 150);
}

TEST_F(EditorLinkTest, JumpMacroLiesNextToTheEditorUnlessNamedWithAFolder) {
  // A bare macro name takes the program's folder; a program without a folder leaves it bare; a
  // macro with its own folder is used as given. Splitting must go by characters, since a trail
  // byte can equal the backslash.
  struct Case {
    const char *program, *macro;
    std::string path;
  } cases[] = {
      {"C:\\Hidemaru\\Hidemaru.exe", "PAXLOMJUMP.MAC", "C:\\Hidemaru\\PAXLOMJUMP.MAC"},
      {"D:\\ed\\MARUO", "j.mac", "D:\\ed\\j.mac"},
      {"hidemaru", "PAXLOMJUMP.MAC", "PAXLOMJUMP.MAC"},
      {"C:\\Hidemaru\\Hidemaru.exe", "E:\\macros\\jump.mac", "E:\\macros\\jump.mac"},
      // "表" ends in the trail byte 0x5C: still a bare name.
      {"C:\\Hidemaru\\Hidemaru.exe", "\x95\x5C.mac", "C:\\Hidemaru\\\x95\x5C.mac"},
  };
  for (const Case &c : cases) {
    Program(c.program);
    snprintf(gEditorMacroName, sizeof gEditorMacroName, "%s", c.macro);
    char path[520];
    GetJumpMacroPath(path, sizeof path);
    EXPECT_EQ(path, c.path) << c.program;
  }
  // Line n puts the caret on n - 1 (line 0 counts as 1); kind 1 only.
  Program((folder_ + "\\hidemaru.exe").c_str());
  snprintf(gEditorMacroName, sizeof gEditorMacroName, "%s", "PAXLOMJUMP.MAC");
  for (auto [line, text] : std::vector<std::pair<int, std::string>>{
           {1, "moveto 0,0;\n"}, {0, "moveto 0,0;\n"}, {25, "moveto 0,24;\n"}}) {
    EXPECT_EQ(WriteJumpMacroFile(EDITOR_KIND_HIDEMARU, line), 1);
    EXPECT_EQ(ReadText(Path("PAXLOMJUMP.MAC")), text) << line;
  }
  // The loop has left a file behind; without the removal the last check could not show that the
  // TeraPad kind writes none.
  RemoveFile(Path("PAXLOMJUMP.MAC").c_str());
  EXPECT_EQ(WriteJumpMacroFile(EDITOR_KIND_TERAPAD, 3), 0);
  EXPECT_FALSE(FileExists(Path("PAXLOMJUMP.MAC").c_str()));
}

// The messages a linked editor gets per block and for a jump.
TEST_F(EditorLinkTest, LinkedEditorFollowsTheRunAndJumps) {
  Program((folder_ + "\\Hidemaru.exe").c_str());
  // Set by hand so that the jump case has a known command to expect.
  gHidemaruMacroCommand = 209;
  const WindowHandle w = Handle(0x70);
  struct Case {
    int32_t kind;
    int jump;  // 0 StepEditorLine, 1 JumpEditorToLine
    int32_t line;
    std::vector<SentMessage> sent;
  } cases[] = {
      {EDITOR_KIND_HIDEMARU, 0, 1, {{w, kCommand, 23, 0}}},
      {EDITOR_KIND_HIDEMARU, 0, 4, {{w, kCommand, 15, 0}, {w, kKeyUp, 0x28, 1}}},
      {EDITOR_KIND_HIDEMARU, 1, 9, {{w, kCommand, 209, 0}}},
      {EDITOR_KIND_TERAPAD, 0, 1, {{w, kTeraPadJump, 1, 0}}},
      {EDITOR_KIND_TERAPAD, 0, 5, {{w, kTeraPadJump, 5, 0}}},
      {EDITOR_KIND_TERAPAD, 1, 40, {{w, kTeraPadJump, 40, 0}}},
      {EDITOR_KIND_K2, 0, 6, {{w, 0xC123, 1, 6}}},
      {EDITOR_KIND_K2, 1, 7, {{w, 0xC123, 1, 7}}},
      {EDITOR_KIND_PLAIN, 0, 3, {}},
      {EDITOR_KIND_PLAIN, 1, 3, {}},
  };
  for (const Case &c : cases) {
    gEditor.sent.clear();
    Link(c.kind, 0x70);
    if (c.jump)
      JumpEditorToLine(c.kind, c.line, 0);
    else
      StepEditorLine(c.kind, c.line);
    EXPECT_EQ(gEditor.sent, c.sent) << c.kind << " " << c.jump << " " << c.line;
    EXPECT_EQ(gEditorLinked, 1);
  }
  EXPECT_EQ(ReadText(Path("PAXLOMJUMP.MAC")), "moveto 0,8;\n");
}

TEST_F(EditorLinkTest, EditorWindowThatWentAwayOrHangsEndsTheLink) {
  Link(EDITOR_KIND_TERAPAD, 0x70);
  // The window is checked before sending, so a closed editor gets no message and the link is
  // dropped.
  gEditor.gone = Handle(0x70);
  StepEditorLine(EDITOR_KIND_TERAPAD, 2);
  EXPECT_TRUE(gEditor.sent.empty());
  EXPECT_EQ(gEditorLinked, 0);
  EXPECT_EQ(gEditorWindow, nullptr);
  // A hung editor: the one message times out, the rest of the run sends none.
  gEditor.gone = nullptr;
  Link(EDITOR_KIND_HIDEMARU, 0x71);
  gEditor.sendWorks = 0;
  StepEditorLine(EDITOR_KIND_HIDEMARU, 3);
  StepEditorLine(EDITOR_KIND_HIDEMARU, 4);
  EXPECT_EQ(gEditor.sent.size(), 1u);
  EXPECT_EQ(gEditorLinked, 0);
}

TEST_F(EditorLinkTest, CloseAtTheEndTellsTheLinkedEditorAndForgetsIt) {
  // This program file is not in the scratch folder. 31 is also what GetTeraPadCloseCommand answers
  // for a file that is missing.
  Program("K2Editor.exe");
  struct Case {
    int32_t kind;
    uintptr_t command;  // 0: nothing is sent and the window is kept
  } cases[] = {{EDITOR_KIND_HIDEMARU, 10}, {EDITOR_KIND_TERAPAD, 31}, {EDITOR_KIND_K2, 17}, {EDITOR_KIND_PLAIN, 0}};
  for (const Case &c : cases) {
    gEditor.sent.clear();
    Link(c.kind, 0x80);
    CloseEditorWindow(c.kind);
    if (c.command) {
      ASSERT_EQ(gEditor.sent.size(), 1u) << c.kind;
      EXPECT_EQ(gEditor.sent[0], (SentMessage{Handle(0x80), kCommand, c.command, 0}));
      EXPECT_EQ(gEditorWindow, nullptr);
      EXPECT_EQ(gEditorLinked, 0);
    } else {
      EXPECT_TRUE(gEditor.sent.empty());
      // The plain kind has no close command, so its window handle stays as it was.
      EXPECT_EQ(gEditorWindow, Handle(0x80));
    }
  }
  // Nothing linked: nothing sent.
  gEditorWindow = nullptr;
  gEditorLinked = 0;
  gEditor.sent.clear();
  CloseEditorWindow(EDITOR_KIND_K2);
  EXPECT_TRUE(gEditor.sent.empty());
}

// ---- pxeditor ----
struct PluginCalls {
  std::vector<std::string> calls;
} gPlugin;
// The plug-in functions take their arguments by pointer; each fake logs its name and the value it
// was given, so one list shows both the order and the arguments.
void PX_CALL PluginTop(int32_t *kind, int32_t *line) { gPlugin.calls.push_back("top " + std::to_string(*kind) + " " + std::to_string(*line)); }
void PX_CALL PluginDown(int32_t *line) { gPlugin.calls.push_back("down " + std::to_string(*line)); }
void PX_CALL PluginDown2(uint32_t *progress) { gPlugin.calls.push_back("down2 " + std::to_string(*progress)); }
void PX_CALL PluginJump(int32_t *line) { gPlugin.calls.push_back("jump " + std::to_string(*line)); }
void PX_CALL PluginJump2(int32_t *position) { gPlugin.calls.push_back("jump2 " + std::to_string(*position)); }
void PX_CALL PluginExit(int32_t *kind) { gPlugin.calls.push_back("exit " + std::to_string(*kind)); }
// Reports 5 instead of 1. The test expects gEditorLinked to be 1 afterwards, so any nonzero answer
// must come out as a plain yes.
void PX_CALL PluginFind(const char *path, int32_t *linked) {
  gPlugin.calls.push_back(std::string("find ") + path);
  *linked = 5;
}

TEST_F(EditorLinkTest, EditorPluginTakesOverEveryStep) {
  gPlugin = PluginCalls{};
  gEditorPlugin.module = (LibraryModule *)&gPlugin;  // only tested for null
  // down2 and jump2 stay null at first, so the older functions down and jump are the ones called.
  gEditorPlugin.top = PluginTop;
  gEditorPlugin.down = PluginDown;
  gEditorPlugin.jump = PluginJump;
  gEditorPlugin.exit = PluginExit;
  gEditorPlugin.findWindow = PluginFind;
  // 77 is the value down2 must receive: it is given the progress, not the line.
  AddProgress(77);
  Link(EDITOR_KIND_PLUGIN, 0x90);
  StepEditorLine(EDITOR_KIND_PLUGIN, 1);
  StepEditorLine(EDITOR_KIND_PLUGIN, 2);
  JumpEditorToLine(EDITOR_KIND_PLUGIN, 8, 300);
  // With the plug-in loaded, even the plain kind can jump.
  EXPECT_EQ(EditorCanJumpToLine(EDITOR_KIND_PLAIN), 1);
  gEditorPlugin.down2 = PluginDown2;
  gEditorPlugin.jump2 = PluginJump2;
  StepEditorLine(EDITOR_KIND_PLUGIN, 3);
  JumpEditorToLine(EDITOR_KIND_PLUGIN, 8, 300);
  CloseEditorWindow(EDITOR_KIND_PLUGIN);
  // An editor the system does not know: started, then linked by the plug-in.
  Program("sakura.exe");
  // Cleared so that the launch really starts the editor and cannot take the road that brings a
  // linked window to the front.
  gEditorLinked = 0;
  EXPECT_EQ(LaunchEditorOnNcFile(nullptr), 1);
  EXPECT_EQ(gEditorLinked, 1);
  // sakura.exe is a plain editor by itself; the plug-in's find turns the kind into the plug-in's.
  EXPECT_EQ(gEditorKind, EDITOR_KIND_PLUGIN);
  // The plug-in finds the window itself, so the polling is skipped.
  EXPECT_EQ(gEditor.sleeps, 0);
  std::vector<std::string> expected = {"top 99 1", "down 2",  "jump 8", "down2 77", "jump2 300",
                                       "exit 99",  "find C:\\NC data\\a.nc"};
  EXPECT_EQ(gPlugin.calls, expected);
  // The plug-in's functions replace the window messages altogether.
  EXPECT_TRUE(gEditor.sent.empty());
}

}  // namespace
