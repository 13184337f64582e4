// End to end: paxlom.exe runs a job from its command line in a scratch folder
// that holds a small shop and NC program, and its outputs are compared with
// values worked out by hand: the exit code, heights of the saved work model,
// the run log, the optimised NC file and the verification report.
//
// The shop: pitch 1 mm, a flat mill of diameter 6 (tool 1, current from the
// start), UNIT 1/1000 without work offsets, so the programmed Z is the tip Z.
// The block -D (20,10,10,0,0,0) has 21 x 11 nodes from (0, 0), top Z 10.
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "app/batch_job.h"
#include "test_support.h"
#include "win/program_support.h"
#include "work/dmf.h"

namespace {

const int kJobTimeoutMs = 120000;
const char kBlock[] = "-D (20,10,10,0,0,0)";

// Plunge at (4, 5) to Z 7, one G01 along X to (16, 5), lift.
const char kOneLineProgram[] =
    "G00 Z15.\n"
    "X4. Y5.\n"
    "G01 Z7. F300.\n"
    "G01 X16.\n"
    "G00 Z15.\n"
    "M30\n";

// The heights of a saved DMF with its origin and pitch; empty when it
// cannot be read.
struct SavedWork {
  double origin[3] = {0, 0, 0};
  int32_t nx = 0, ny = 0;
  double pitch = 0;
  std::vector<float> heights;
  float At(double x, double y) const {
    int col = (int)((x - origin[0]) / pitch + 0.5), row = (int)((y - origin[1]) / pitch + 0.5);
    return heights[(size_t)row * nx + col];
  }
};

struct ProgramRun {
  bool started = false;
  bool ended = false;  // within the time limit
  DWORD exitCode = 0;
};

class EndToEndTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                               "[Optimize]\nOPT-NC=YES\n"
                               "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"), "UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.mtl"), "NAME=E2E\nATC TYPE=DIRECT\n"));
  }

  // Starts paxlom.exe in the scratch folder and waits for it to end. With a
  // file to wait for, the job leaves the program open: once that file is
  // written and closed the window is asked to close. A program still running
  // at the limit is ended and the run counts as failed.
  ProgramRun Run(const std::string &arguments, const std::string &closeAfterFile = "",
                 const std::string &program = "") {
    ProgramRun run;
    std::string exe = program.empty() ? ProgramPath() : program;
    std::string command = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
      return run;
    }
    run.started = true;
    ProcessGuard guard = {pi.hProcess};
    CloseHandle(pi.hThread);
    DWORD start = GetTickCount();
    bool closing = false;
    while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
      if ((int)(GetTickCount() - start) > kJobTimeoutMs) {
        ADD_FAILURE() << "paxlom.exe " << arguments << " did not end within " << kJobTimeoutMs << " ms";
        return run;
      }
      if (closeAfterFile.empty()) continue;
      if (!closing) closing = IsWrittenAndClosed(Path(closeAfterFile));
      // Asked again until it ends: a message may be dropped while a long
      // command pumps messages.
      if (closing)
        if (HWND window = FindProcessWindow("PAXLOM2000", pi.dwProcessId)) PostMessageA(window, WM_CLOSE, 0, 0);
    }
    run.ended = true;
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    return run;
  }

  // The file exists and no one has it open any more.
  static bool IsWrittenAndClosed(const std::string &path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }

  SavedWork ReadSavedWork(const std::string &name) {
    SavedWork work;
    if (!OpenDmfForRead(Path(name).c_str())) return work;
    if (ReadDmfHeader(work.origin, &work.nx, &work.ny) == 1) {
      std::vector<float> heights((size_t)work.nx * work.ny);
      if (ReadDmfHeights(work.nx, work.ny, &work.pitch, heights.data()) == 1) work.heights.swap(heights);
    }
    CloseDmfFile();
    return work;
  }

  // The run log's lines without their time stamps. A line that does not
  // start with "yyyy/mm/dd hh:mm:ss" and the full-width colon fails the test.
  std::vector<std::string> ReadLogLines() {
    std::string log = ReadWholeFile(Path("paxlom.log"));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < log.size()) {
      size_t end = log.find('\n', at);
      std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? log.size() : end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_TRUE(HasTimeStamp(line)) << line;
      lines.push_back(HasTimeStamp(line) ? line.substr(21) : line);
    }
    return lines;
  }
  static bool HasTimeStamp(const std::string &line) {
    const char *form = "dddd/dd/dd dd:dd:dd";
    if (line.size() < 21) return false;
    for (int i = 0; i < 19; i++)
      if (form[i] == 'd' ? !isdigit((unsigned char)line[i]) : line[i] != form[i]) return false;
    return (unsigned char)line[19] == 0x81 && (unsigned char)line[20] == 0x46;
  }
  static bool EndsWith(const std::string &text, const std::string &tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
  // The NC path as the program writes it: the name alone or a full path.
  static bool NamesNcFile(const std::string &text, const std::string &name) {
    return text == name || EndsWith(text, "\\" + name);
  }
};

// A node of the block and its height after the cut of kOneLineProgram: the
// flat mill lowers every node nearer than its radius 3 to the path from
// (4, 5) to (16, 5) to the tip Z 7; nodes farther away keep the top, 10.
struct NodeHeight {
  double x, y;
  float z;
};
const NodeHeight kOneLineHeights[] = {
    {10, 5, 7},   // on the path
    {10, 3, 7},   // 2 from the path
    {10, 7, 7},   //
    {10, 1, 10},  // 4 from the path
    {10, 9, 10},  //
    {2, 5, 7},    // 2 behind the start
    {18, 5, 7},   // 2 beyond the end
    {0, 5, 10},   // 4 behind the start
    {20, 5, 10},  // 4 beyond the end
    {4, 9, 10},   // 4 beside the plunge
    {0, 0, 10},   // corner
};

void ExpectHeights(const SavedWork &work, const NodeHeight *nodes, size_t count) {
  ASSERT_EQ(work.nx, 21);
  ASSERT_EQ(work.ny, 11);
  ASSERT_EQ(work.heights.size(), (size_t)21 * 11);
  EXPECT_DOUBLE_EQ(work.pitch, 1.0);
  for (size_t i = 0; i < count; i++)
    EXPECT_NEAR(work.At(nodes[i].x, nodes[i].y), nodes[i].z, 1e-3) << "node (" << nodes[i].x << ", " << nodes[i].y << ")";
}

TEST_F(EndToEndTest, NoArgumentsOpensTheWindowAndClosesWithCodeZero) {
  // The settings file is there from the start, so the window is asked to
  // close as soon as it shows.
  ProgramRun run = Run("", "paxlom.ini");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
}

struct RunModeCase {
  const char *option;
  bool staysOpen;  // the job leaves the program open (no run log)
  bool optimised;  // writes the optimised NC program
};

class RunModeTest : public EndToEndTest, public testing::WithParamInterface<RunModeCase> {};

TEST_P(RunModeTest, OneG01WithAFlatMillCutsAndSaves) {
  const RunModeCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun run = Run(std::string(kBlock) + " " + c.option + " p.nc -O out.dmf", c.staysOpen ? "out.dmf" : "");
  ASSERT_TRUE(run.ended);
  std::vector<std::string> log = ReadLogLines();
  EXPECT_EQ(run.exitCode, 0u);
  ExpectHeights(ReadSavedWork("out.dmf"), kOneLineHeights, sizeof kOneLineHeights / sizeof kOneLineHeights[0]);
  if (c.staysOpen) {
    EXPECT_TRUE(log.empty());
  } else {
    // The run's start line names the NC file.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
  }
  // Only the optimising run writes the optimised program ("OPT-NC" YES).
  EXPECT_EQ(FileExists(Path("OPTNC.NC").c_str()) != 0, c.optimised);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunModeTest,
                         testing::Values(RunModeCase{"-X4", true, false}, RunModeCase{"-X5", false, false},
                                         RunModeCase{"-X6", false, false}, RunModeCase{"-X7", false, true}),
                         [](const testing::TestParamInfo<RunModeCase> &info) { return std::string(info.param.option + 1); });

// Inputs an adversarial user gave: each must end in time, without a crash,
// with the cut (or no cut) worked out by hand.
TEST_F(EndToEndTest, BadInputsEndWithoutACrash) {
  const std::string note = "G00 Z15.\nX4. Y5.\nG01 X16. F300.(TOOL NOTE" + std::string(260, ' ') + "Z-30.)\nM30\n";
  const NodeHeight untouched[] = {{4, 5, 10}, {10, 5, 10}, {16, 5, 10}, {0, 0, 10}};
  // The G01 of kOneLineProgram run on to X 10^10: cut to the block's end.
  const NodeHeight toTheEnd[] = {{10, 5, 7}, {20, 5, 7}, {20, 3, 7}, {20, 1, 10}, {2, 5, 7}, {0, 5, 10}, {10, 9, 10}};
  struct Case {
    const char *name;
    std::string arguments, program;
    const NodeHeight *heights;  // of out.dmf; null: no work is saved
    size_t count;
    const char *logged;  // a log line that must be there
  } cases[] = {
      // Past 2^32 nodes: each side is too wide for the view.
      {"a block of 65,536 x 65,537 nodes", "-D (655.35,655.36,-200,0,0,-240) -P (0.01,0.5)", kOneLineProgram, nullptr,
       0, "Work Size: 被切削材の一辺の点数が多すぎます（32767点まで）"},
      // 23,170 x 23,171 nodes: the sides fit, the whole passes the cap.
      {"a block past the cap", "-D (23169,23170,-200,0,0,-240) -P (1,1)", kOneLineProgram, nullptr, 0,
       "Work Size: Memory over! Try again!"},
      {"a comment past the block buffer", kBlock, note, untouched, sizeof untouched / sizeof untouched[0], nullptr},
      {"a move 10^10 mm long", kBlock,
       "G00 Z15.\nX4. Y5.\nG01 Z7. F300.\nG01 X10000000000.\nG00 Z15.\nM30\n", toTheEnd,
       sizeof toTheEnd / sizeof toTheEnd[0], nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RemoveFile(Path("out.dmf").c_str());
    RemoveFile(Path("paxlom.log").c_str());
    ASSERT_TRUE(WriteWholeFile(Path("p.nc"), c.program));
    ProgramRun run = Run(c.arguments + " -X6 p.nc -O out.dmf");
    ASSERT_TRUE(run.ended);
    EXPECT_NE(run.exitCode, (DWORD)0xC0000005);
    if (c.heights) {
      EXPECT_EQ(run.exitCode, 0u);
      ExpectHeights(ReadSavedWork("out.dmf"), c.heights, c.count);
    } else {
      EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
    }
    if (c.logged) {
      std::string log = ReadWholeFile(Path("paxlom.log"));
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
}

TEST_F(EndToEndTest, AFailedSaveLeavesTheOldModelAsItWas) {
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun first = Run(std::string(kBlock) + " -X6 p.nc -O w.dmf");
  ASSERT_TRUE(first.ended);
  const std::string old = ReadWholeFile(Path("w.dmf"));
  ASSERT_GT(old.size(), 156u);
  // The model over its own input while another program holds the input
  // open, readable but not to be replaced: the load reads it, the cut is
  // written whole to a temporary, the replace fails; the old file stays as
  // it was and the temporary is gone.
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), "G00 Z15.\nX10. Y5.\nG01 Z3. F300.\nG00 Z15.\nM30\n"));
  HANDLE hold = CreateFileA(Path("w.dmf").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(hold, INVALID_HANDLE_VALUE);
  ProgramRun run = Run("-D w.dmf -X6 p.nc -O w.dmf");
  CloseHandle(hold);
  ASSERT_TRUE(run.ended);
  EXPECT_NE(run.exitCode, (DWORD)0xC0000005);
  EXPECT_EQ(ReadWholeFile(Path("w.dmf")), old);
  for (const std::string &name : ListFolder(folder_)) EXPECT_FALSE(EndsWith(name, ".tmp")) << name;
}

// Plunge at (4, 4) to Z7, a pocket of two passes 2 mm apart, to its middle
// (the floor touched), back through it 0.5 mm higher (air, clear of the
// pocket's rim), lift, over to (10, 5) and plunge 1 mm deeper there.
const char kAirCutProgram[] =
    "G00Z15.\n"
    "X4.Y4.\n"
    "G01Z7.F300.\n"
    "X16.\n"
    "Y6.\n"
    "X5.\n"
    "Y5.\n"
    "Z7.5\n"
    "X15.\n"
    "G00Z15.\n"
    "X10.Y5.\n"
    "G01Z6.\n"
    "G00Z15.\n"
    "M30\n";

// Worked out by hand: every air stretch is one escape, lifted 3 mm over the
// highest work under it (the top, 10: an optimising run measures the tool
// grown by its clearance, sqrt(4^2 + 0.5^2) - 3 = 1.03 mm at pitch 1, which
// reaches beyond the pocket), across, rapid down to where the air ended.
// The first cutting step after an escape (the tip within 0.1 of the work)
// has the lowest optimised feed, 50 without a feed table; each cutting move
// is one block; the last escape goes up before M30.
const char kAirCutOptimised[] =
    "G00Z13000\n"
    "X4000Y4000\n"
    "Z11000\n"
    "G01Z10000F50\n"
    "Z7000F300\n"
    "X16000\n"
    "Y6000\n"
    "X5000\n"
    "Y5000\n"
    "G00Z13000\n"
    "X10000\n"
    "Z8000\n"
    "G01Z7000F50\n"
    "Z6000F300\n"
    "G00Z15000\n"
    "M30\n";

TEST_F(EndToEndTest, OptimisedProgramCutsTheSameWorkAsItsOriginal) {
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kAirCutProgram));
  ProgramRun first = Run(std::string(kBlock) + " -X7 p.nc -O first.dmf");
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.exitCode, 0u);
  std::string optimised = ReadWholeFile(Path("OPTNC.NC")), text;
  for (char c : optimised)
    if (c != '\r') text += c;
  EXPECT_EQ(text, kAirCutOptimised);
  const NodeHeight cut[] = {{10, 5, 6}, {14, 2, 7}, {16, 6, 7}, {4, 4, 7}, {10, 10, 10}, {0, 0, 10}};
  ExpectHeights(ReadSavedWork("first.dmf"), cut, sizeof cut / sizeof cut[0]);

  // The optimised program, run again, leaves the same work model.
  ProgramRun second = Run(std::string(kBlock) + " -X6 OPTNC.NC -O second.dmf");
  ASSERT_TRUE(second.ended);
  EXPECT_EQ(second.exitCode, 0u);
  std::string a = ReadWholeFile(Path("first.dmf")), b = ReadWholeFile(Path("second.dmf"));
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the work models differ";
  // Neither run raised an alarm: the log holds each run's start line alone.
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
  EXPECT_TRUE(NamesNcFile(log[1], "OPTNC.NC")) << log[1];
}

TEST_F(EndToEndTest, OptimisedProgramThatCannotBeCreatedFailsTheJob) {
  // Its folder is missing: the run cuts all the same, tells the file in the
  // log, and the job fails without saving the work.
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                             "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                             "[Optimize]\nOPT-NC=YES\nTarget_OPT-NCdir=no\\such\n"
                             "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"));
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun run = Run(std::string(kBlock) + " -X7 p.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
  EXPECT_EQ(log[1], "no\\such\\OPTNC.NC - 出力ファイルを作成できません");
  EXPECT_EQ(log[2], "最適化NC出力: 書けません: no\\such\\OPTNC.NC");
}

TEST_F(EndToEndTest, MissingNcFileEndsTheJobWithFailure) {
  ProgramRun run = Run(std::string(kBlock) + " -X6 missing.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(EndsWith(log[0], "missing.nc - NCデータが存在しません")) << log[0];
  // The step that failed and why.
  EXPECT_EQ(log[1].find("NCデータの選択: NCデータが存在しません: "), 0u) << log[1];
  EXPECT_TRUE(EndsWith(log[1], "missing.nc")) << log[1];
}

TEST_F(EndToEndTest, NcErrorStopsTheRunLogsTheAlarmAndFails) {
  // Line 4 feeds with F0, an NC error (2) with "CHECK F0": the run stops
  // there, and its half-cut work is not saved as the job's result.
  ASSERT_TRUE(WriteWholeFile(Path("bad.nc"),
                             "G00 Z15.\n"
                             "X4. Y5.\n"
                             "G01 Z7. F300.\n"
                             "G01 X16. F0\n"
                             "G00 Z15.\n"
                             "M30\n"));
  ProgramRun run = Run(std::string(kBlock) + " -X6 bad.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 3u);
  // The start line, the alarm with the file and its NC line (ALARM 102),
  // and the step that failed.
  EXPECT_TRUE(NamesNcFile(log[0], "bad.nc")) << log[0];
  std::string tail = "(4) - 送り速度が0です!";
  ASSERT_TRUE(EndsWith(log[1], tail)) << log[1];
  EXPECT_TRUE(NamesNcFile(log[1].substr(0, log[1].size() - tail.size()), "bad.nc")) << log[1];
  EXPECT_EQ(log[2], "切削結果表示: ALARM 102で中止しました");
}

// ---- Unattended jobs that did not do their work ---------------------------
//
// One table of jobs, each run twice: with paxlom.exe started from the build
// folder, and with a copy of it in the shop folder (the layout the README
// recommends, where the program folder is the work folder). A job either
// ends with 0 and writes its output equal to a reference worked out by
// hand, or ends with a failure, names the step and the reason in the last
// line of the run log, and writes no output.

// A DMF as the writer lays it out: identity placement with the origin in
// X and Y, pitch in both directions, float heights only (SAVE_LEVEL 1), a
// full grid, then the trailer with the bottom Z.
// A block never cut is a uniform model: one height for all nodes (form 1).
std::string BuildDmf(int32_t nx, int32_t ny, double pitch, const std::vector<float> &heights, float bottom) {
  std::string b = "PAXLOM          ";
  double transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  int32_t counts[3] = {nx, ny, 2};
  double numbers[3] = {pitch, pitch, 0.0};
  int32_t uniform = heights.size() == 1 ? 1 : 0;
  int32_t kinds[2] = {0, uniform};  // heights only; full grid or one value
  int32_t marks[2] = {0, 1};
  b.append((const char *)transform, sizeof transform);
  b.append((const char *)counts, sizeof counts);
  b.append((const char *)numbers, sizeof numbers);
  b.append((const char *)kinds, sizeof kinds);
  b.append((const char *)heights.data(), heights.size() * 4);
  b.append((const char *)marks, sizeof marks);
  b.append((const char *)&bottom, 4);
  return b;
}

// The block of kBlock after kOneLineProgram with a flat mill of diameter 5:
// every node nearer than 2.5 to the path from (4, 5) to (16, 5) is at the
// tip Z 7, the others keep the top 10. With integer nodes no distance is
// 2.5 exactly: a node is cut when its squared distance is 6 or less.
std::string OneLineCutReference() {
  std::vector<float> heights;
  for (int y = 0; y <= 10; y++)
    for (int x = 0; x <= 20; x++) {
      int dx = x < 4 ? 4 - x : x > 16 ? x - 16 : 0, dy = y - 5;
      heights.push_back(dx * dx + dy * dy <= 6 ? 7.0f : 10.0f);
    }
  return BuildDmf(21, 11, 1.0, heights, 0.0f);
}

// The work model the edits are given: 3 x 2 nodes at pitch 1, one node cut.
std::string SmallWork() { return BuildDmf(3, 2, 1.0, {10, 10, 10, 10, 4, 10}, 0.0f); }

// OUTPUT_WRITTEN: the file is there; its content is checked by a test of its own.
enum OutputCheck { OUTPUT_ABSENT, OUTPUT_IS_WORK, OUTPUT_IS_ONE_LINE_CUT, OUTPUT_IS_UNCUT_BLOCK, OUTPUT_WRITTEN };

struct JobOutcomeCase {
  const char *name;
  const char *arguments;
  DWORD exitCode;
  const char *lastLineStarts;  // of the run log's last line; null: no log at all
  const char *lastLineEnds;
  const char *output;  // the file the job names with -O, or the report it writes
  OutputCheck check;
};

const char kNotAvailable[] = ": この版では使えません";
const std::string kLongName(300, 'n');

const JobOutcomeCase kJobOutcomes[] = {
    // Jobs that do their work.
    {"conversion", "-D work.dmf -O copy.dmf", 0, nullptr, nullptr, "copy.dmf", OUTPUT_IS_WORK},
    {"STL output", "-D work.dmf -O work.stl", 0, nullptr, nullptr, "work.stl", OUTPUT_WRITTEN},
    {"cut", "-D (20,10,10,0,0,0) -X6 p.nc -O out.dmf", 0, "", "p.nc", "out.dmf", OUTPUT_IS_ONE_LINE_CUT},
    // The plunge is stepped (the whole disc), the line swept: the same cut.
    {"fast run", "-D (20,10,10,0,0,0) -X6f p.nc -O out.dmf", 0, "", "p.nc", "out.dmf", OUTPUT_IS_ONE_LINE_CUT},
    // 172 bytes: the header, the one height 10, the trailer.
    {"uncut block", "-D (20,10,10,0,0,0) -O block.dmf", 0, nullptr, nullptr, "block.dmf", OUTPUT_IS_UNCUT_BLOCK},
    {"report", "-V5 p.nc", 0, nullptr, nullptr, "verify.txt", OUTPUT_WRITTEN},
    {"batch report", "-V6 p.nc", 0, nullptr, nullptr, "verify.txt", OUTPUT_WRITTEN},
    {"report after the run", "-D (20,10,10,0,0,0) -X6 p.nc -VA -O out.dmf", 0, "", "p.nc", "out.dmf",
     OUTPUT_IS_ONE_LINE_CUT},
    {"run without a work model", "-X5 p.nc -O out.dmf", 0, "", "p.nc", "out.dmf", OUTPUT_WRITTEN},
    // Batch edits; what they write is checked by edit_jobs_test.
    {"rotate", "-D work.dmf -XR2 -O rot.dmf", 0, nullptr, nullptr, "rot.dmf", OUTPUT_WRITTEN},
    {"strip paint", "-D work.dmf -XPC -O o.dmf", 0, nullptr, nullptr, "o.dmf", OUTPUT_WRITTEN},
    {"move", "-D work.dmf -XMS(1,2,3) -O o.dmf", 0, nullptr, nullptr, "o.dmf", OUTPUT_WRITTEN},
    {"offset", "-D work.dmf -XON1.0 -O o.dmf", 0, nullptr, nullptr, "o.dmf", OUTPUT_WRITTEN},
    {"strip pen", "-D work.dmf -XP3c -O o.dmf", 0, nullptr, nullptr, "o.dmf", OUTPUT_WRITTEN},
    {"difference paint", "-K work.dmf -D work.dmf -XD+0.05nk3,2 -O o.dmf", 0, nullptr, nullptr, "o.dmf",
     OUTPUT_WRITTEN},
    // Definition files named on the command line that do not exist.
    {"tool table", "-T nosuch -D (20,10,10,0,0,0) -X6 p.nc -O out.dmf", 1, "ジョブを実行しませんでした: 設定", "",
     "out.dmf", OUTPUT_ABSENT},
    {"controller", "-C nosuch -D (20,10,10,0,0,0) -X6 p.nc -O out.dmf", 1, "ジョブを実行しませんでした: 設定", "",
     "out.dmf", OUTPUT_ABSENT},
    {"machine", "-M nosuch -D (20,10,10,0,0,0) -X6 p.nc -O out.dmf", 1, "ジョブを実行しませんでした: 設定", "",
     "out.dmf", OUTPUT_ABSENT},
    {"refused setting", "-I bad -D (20,10,10,0,0,0) -X6 p.nc -O out.dmf", 1, "ジョブを実行しませんでした: 設定",
     "", "out.dmf", OUTPUT_ABSENT},
    // Command lines that cannot be carried out as written.
    {"open number list", "-D (120,80,-200 -X6 p.nc -O cut.dmf", 1, "ジョブを実行しませんでした: コマンドライン", "",
     "cut.dmf", OUTPUT_ABSENT},
    {"block inside out", "-D (0,0,0,20,10,10) -X6 p.nc -O out.dmf", 1,
     "ジョブを実行しませんでした: コマンドライン", "", "out.dmf", OUTPUT_ABSENT},
    {"name too long", nullptr, 1, "ジョブを実行しませんでした: コマンドライン", "", "out.dmf", OUTPUT_ABSENT},
    // Steps that fail.
    {"missing work file", "-D nothere.dmf -O copy.dmf", 1, "被切削材の読み込み: 被切削材データが存在しません: ",
     "nothere.dmf", "copy.dmf", OUTPUT_ABSENT},
    {"missing output folder", "-D (20,10,10,0,0,0) -X6 p.nc -O nofolder\\out.dmf", 1,
     "被切削材の保存: フォルダがありません: ", "nofolder", "nofolder\\out.dmf", OUTPUT_ABSENT},
    {"memory over", "-D (150,150,10,0,0,0) -P (0.01,0.01) -X6 p.nc -O out.dmf", 1,
     "被切削材の読み込み: Memory over: 15001 x 15001 格子点", "", "out.dmf", OUTPUT_ABSENT},
};

struct JobOutcomeParam {
  JobOutcomeCase job;
  bool fromShopFolder;
};

// The shop's settings with a work pitch of 0, which the reader refuses.
std::string RefusedPitchSettings() {
  return "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
         "[Define]\nPITCH(WORK)=0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n";
}

class JobOutcomeTest : public EndToEndTest, public testing::WithParamInterface<JobOutcomeParam> {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 5,20 \"Flat D5\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
    ASSERT_TRUE(WriteWholeFile(Path("work.dmf"), SmallWork()));
    ASSERT_TRUE(WriteWholeFile(Path("bad.ini"), RefusedPitchSettings()));
  }
};

// A merge job: the work (3 x 2 nodes of 10, one node at 4) with a uniform
// block of 7. Higher wins: only the low node rises to 7; lower wins: the
// nodes of 10 come down to 7 and the low node keeps its 4.
TEST_F(JobOutcomeTest, MergeJobTakesTheHigherOrTheLowerNodes) {
  ASSERT_TRUE(WriteWholeFile(Path("block7.dmf"), BuildDmf(3, 2, 1.0, {7, 7, 7, 7, 7, 7}, 0.0f)));
  struct Case {
    const char *side;
    std::vector<float> heights;
  } cases[] = {{"H", {10, 10, 10, 10, 7, 10}}, {"L", {7, 7, 7, 7, 4, 7}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    std::string out = std::string("merged") + c.side + ".dmf";
    ProgramRun run = Run(std::string("-D work.dmf -XA") + c.side + " block7.dmf -O " + out);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    SavedWork work = ReadSavedWork(out);
    ASSERT_EQ(work.heights.size(), 6u);
    for (size_t i = 0; i < 6; i++) EXPECT_FLOAT_EQ(work.heights[i], c.heights[i]) << i;
  }
}

TEST_P(JobOutcomeTest, EndsAsItsWorkWent) {
  const JobOutcomeCase &c = GetParam().job;
  std::string arguments =
      c.arguments ? c.arguments : "-D (20,10,10,0,0,0) -X6 " + kLongName + ".nc -O out.dmf";
  std::string program;
  if (GetParam().fromShopFolder) {
    program = Path("paxlom.exe");
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), program.c_str(), FALSE));
  }
  ProgramRun run = Run(arguments, "", program);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, c.exitCode);
  std::vector<std::string> log = ReadLogLines();
  if (!c.lastLineStarts) {
    EXPECT_TRUE(log.empty()) << log[0];
  } else {
    ASSERT_FALSE(log.empty());
    const std::string &last = log.back();
    EXPECT_EQ(last.compare(0, strlen(c.lastLineStarts), c.lastLineStarts), 0) << last;
    EXPECT_TRUE(EndsWith(last, c.lastLineEnds)) << last;
  }
  if (c.output[0]) {
    std::string written = ReadWholeFile(Path(c.output));
    switch (c.check) {
      case OUTPUT_ABSENT:
        EXPECT_FALSE(FileExists(Path(c.output).c_str())) << c.output;
        break;
      case OUTPUT_IS_WORK:
        EXPECT_TRUE(written == SmallWork()) << c.output << " differs from work.dmf";
        break;
      case OUTPUT_IS_ONE_LINE_CUT:
        EXPECT_TRUE(written == OneLineCutReference()) << c.output << " differs from the worked-out cut";
        break;
      case OUTPUT_IS_UNCUT_BLOCK:
        EXPECT_TRUE(written == BuildDmf(21, 11, 1.0, {10.0f}, 0.0f)) << c.output << " is not the uniform block";
        break;
      case OUTPUT_WRITTEN:
        EXPECT_FALSE(written.empty()) << c.output;
        break;
    }
  }
  // The program folder's copy is never asked about: the file in the shop
  // folder is the one the job means.
  for (const std::string &line : log) EXPECT_EQ(line.find("プログラム側"), std::string::npos) << line;
}

std::vector<JobOutcomeParam> JobOutcomeParams() {
  std::vector<JobOutcomeParam> params;
  for (bool shop : {false, true})
    for (const JobOutcomeCase &c : kJobOutcomes) params.push_back({c, shop});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Jobs, JobOutcomeTest, testing::ValuesIn(JobOutcomeParams()),
                         [](const testing::TestParamInfo<JobOutcomeParam> &info) {
                           std::string name = std::string(info.param.fromShopFolder ? "shop_" : "build_") +
                                              info.param.job.name;
                           for (char &ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

// The work of SmallWork exported by batch jobs in every form: 3 x 2 nodes,
// the middle node of row 1 cut to 4. No quad merges; the back wall is two
// quads, the other walls one: 4 top, 10 wall and 2 bottom facets. Text
// files have the line ends of text mode.
TEST_F(EndToEndTest, BatchExportWritesStlAndVrml) {
  ASSERT_TRUE(WriteWholeFile(Path("work.dmf"), SmallWork()));
  auto count = [](const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  };
  auto word = [](const std::string &bytes, size_t at) {
    uint32_t w = 0;
    if (at + 4 <= bytes.size()) memcpy(&w, bytes.data() + at, 4);
    return w;
  };
  const std::string title = "w.stl" + std::string(75, ' ');
  struct Case {
    const char *output;
    const char *file;
  } cases[] = {{"w.stl", "w.stl"}, {"w.stl,b", "w.stl"}, {"w.stl,b2", "w.stl"}, {"w.wrl", "w.wrl"},
               {"w.wrl,z", "w.wrl"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.output);
    RemoveFile(Path(c.file).c_str());
    ProgramRun run = Run(std::string("-D work.dmf -O ") + c.output);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    std::string bytes = ReadWholeFile(Path(c.file));
    std::string kind = c.output;
    if (kind == "w.stl") {
      EXPECT_EQ(bytes.compare(0, 7, "solid\r\n"), 0);
      EXPECT_EQ(count(bytes, "  facet normal "), 16u);
      EXPECT_TRUE(EndsWith(bytes, "  endfacet\r\nendsolid\r\n"));
    } else if (kind == "w.stl,b" || kind == "w.stl,b2") {
      ASSERT_EQ(bytes.size(), 84u + 16 * 50);
      EXPECT_EQ(bytes.substr(0, 80), title);
      EXPECT_EQ(word(bytes, 80), kind == "w.stl,b" ? 16u : 0x10000000u);
    } else if (kind == "w.wrl") {
      EXPECT_EQ(bytes.compare(0, 17, "#VRML V2.0 utf8\r\n"), 0);
      // Work colour (127,127,255); 2 x 2 triangles on top, 4 walls, the bottom.
      EXPECT_NE(bytes.find("   diffuseColor 0.498039 0.498039 1.000000\r\n"), std::string::npos);
      EXPECT_EQ(count(bytes, " -1,"), 8u);
      EXPECT_TRUE(EndsWith(bytes, "6 8 9 7 -1\r\n    ]\r\n  }\r\n}\r\n"));
    } else {
      EXPECT_NE(bytes.find("  height[\r\n  10.000000,\r\n  4.000000,\r\n  10.000000,\r\n  10.000000,\r\n"
                           "  10.000000,\r\n  10.000000\r\n  ]\r\n"),
                std::string::npos);
    }
  }
}

// The lines that say which file or value: the missing definition file and
// the refused setting name it before the job's last line.
TEST_F(EndToEndTest, StartUpProblemsNameTheFileAndTheValue) {
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ASSERT_TRUE(WriteWholeFile(Path("bad.ini"), RefusedPitchSettings()));
  ProgramRun run = Run(std::string("-I bad -T nosuch ") + kBlock + " -X6 p.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "起動時: 設定ファイルの「PITCH(WORK)」の値「0」が正しくないので既定値を使います。");
  EXPECT_EQ(log[1].find("起動時: コマンドラインの工具ファイルが読めないので既定値を使います: "), 0u) << log[1];
  EXPECT_TRUE(EndsWith(log[1], "nosuch.TTL")) << log[1];
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
}

// A program as a CAM post writes it, in a shop whose G54 puts the program's
// Z0 2 mm below the block's top (machine Z-10): the first move has no Z
// word, and the retract before the tool change is "G53 G49 Z0.". The tool
// starts at the block's top, so the first rapid runs along the top (not 10
// mm lower, under the offset a second time); the retract goes to machine
// Z0, above the work (not to the program's Z0, inside it), so the rapid
// after the tool change cuts nothing. Either fault would end the job with
// ALARM 1.
TEST_F(EndToEndTest, PostedProgramStartsAtTheTopAndRetractsToMachineZero) {
  ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"
                                               "MAGAZINE 2\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"
                                               "MAGAZINE 4\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
  ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"),
                             "UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\nMEMORY G54=(0.0,0.0,-12.0)\n"));
  ASSERT_TRUE(WriteWholeFile(Path("post.nc"),
                             "G17 G21 G40 G49 G80 G90\n"
                             "T02 M06\n"
                             "G00 G90 G54 X4. Y5.\n"
                             "Z3.\n"
                             "G01 Z-3. F300.\n"
                             "G01 X16.\n"
                             "G00 Z2.\n"
                             "G53 G49 Z0.\n"
                             "T04 M06\n"
                             "G00 G90 G54 X10. Y9.\n"
                             "M30\n"));
  ProgramRun run = Run("-D (20,10,-10,0,0,-20) -X6 post.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  // The slot along X at Y5, to machine Z-15 (program Z-3); the rest of the
  // block keeps its top, -10.
  SavedWork work = ReadSavedWork("out.dmf");
  const NodeHeight nodes[] = {{10, 5, -15}, {10, 3, -15}, {2, 5, -15}, {18, 5, -15}, {10, 9, -10},
                              {10, 1, -10}, {0, 5, -10},  {20, 5, -10}, {0, 0, -10}};
  ExpectHeights(work, nodes, sizeof nodes / sizeof nodes[0]);
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 1u);  // the start line alone: no alarm
  EXPECT_TRUE(NamesNcFile(log[0], "post.nc")) << log[0];
}

// A pass whose upper wall is programmed along Y7 from X4 to X16, cut with
// G42 D1 (3, the radius of the D6 mill): the tool runs along Y4, so the
// block is cut from Y1 to Y7 and keeps its top beyond the programmed wall
// (without compensation Y8 would be cut). The same with "PRE READ".
TEST_F(EndToEndTest, CompensatedPassLeavesItsWallOnTheProgrammedLine) {
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"),
                             "G00 Z15.\n"
                             "X2. Y7.\n"
                             "G01 Z7. F300.\n"
                             "G42 D1 X4. Y7.\n"
                             "X16.\n"
                             "G40 X18. Y7.\n"
                             "G00 Z15.\n"
                             "M30\n"));
  for (const char *preRead : {"", "PRE READ NEW\n"}) {
    SCOPED_TRACE(*preRead ? "PRE READ" : "one block ahead");
    remove(Path("out.dmf").c_str());
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"),
                               std::string("UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\nMEMORY D1=3.0\n") + preRead));
    ProgramRun run = Run(std::string(kBlock) + " -X6 p.nc -O out.dmf");
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    const NodeHeight nodes[] = {{10, 4, 7},  {10, 6, 7},  {10, 2, 7},  {8, 6, 7},  {12, 2, 7},
                                {10, 8, 10}, {10, 0, 10}, {8, 8, 10},  {12, 8, 10}, {13, 9, 10},
                                {18, 9, 7},  {2, 9, 7}};
    ExpectHeights(ReadSavedWork("out.dmf"), nodes, sizeof nodes / sizeof nodes[0]);
  }
}

// More cutting threads than the machine can start (700 used to end the
// program with exit code 3 and no log): the count is capped at the
// processor count, the run cuts as one thread does.
TEST_F(EndToEndTest, SevenHundredCuttingThreadsCutLikeOne) {
  std::string ini = ReadWholeFile(Path("paxlom.ini"));
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), ini + "threadnc=700\n"));
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun run = Run(std::string(kBlock) + " -X6 p.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  ExpectHeights(ReadSavedWork("out.dmf"), kOneLineHeights, sizeof kOneLineHeights / sizeof kOneLineHeights[0]);
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
}

// -X6 without a work model: the NC selection fits a block to what the
// program cuts. Cut extents X 4..16, Y 5, Z 7 with margins 5, 5, 3 give
// X -1..21 (23 nodes), Y 0..10 (11 nodes), top 7 + 3; the flat mill of
// radius 3 lowers the nodes nearer than 3 to the path to 7.
TEST_F(EndToEndTest, ExitingRunWithoutWorkCutsAFittedBlock) {
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                             "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                             "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"
                             "WORK MARGIN(X)=5\nWORK MARGIN(Y)=5\nWORK MARGIN(Z)=3\n"));
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun run = Run("-X6 p.nc -O out.dmf");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  SavedWork work = ReadSavedWork("out.dmf");
  ASSERT_EQ(work.nx, 23);
  ASSERT_EQ(work.ny, 11);
  EXPECT_DOUBLE_EQ(work.origin[0], -1);
  EXPECT_DOUBLE_EQ(work.origin[1], 0);
  const NodeHeight nodes[] = {{10, 5, 7}, {10, 3, 7}, {10, 0, 10}, {10, 10, 10}, {-1, 5, 10}, {21, 5, 10}, {18, 5, 7}};
  for (const NodeHeight &n : nodes) EXPECT_NEAR(work.At(n.x, n.y), n.z, 1e-3) << n.x << ", " << n.y;
}

// -V5: the data check and the verification report of a program with two
// tools, from a template that uses every keyword, then the program ends.
//
// The shop: rapids at 600 mm/min and feeds at F600 run at 10 mm/s, the
// speed every ramp starts from, so each takes its length / 10 s; the F1200
// line (20 mm/s, 0.1 G = 980 mm/s^2) ramps 0.0102 s over 0.1531 mm at each
// end: (40 - 0.3061) / 20 + 0.0204 = 2.0051 s. "RAPID FEEDRATE" 1000 makes
// it a fast feed. Tool changes take 5 s. Work offsets EXOFS (0.5, 1, 2) and
// G54 (10, 20, -100): the tool tip stands at the program point plus
// (10.5, 21, -98). The program starts at (0, 0, 20) (-S).
//
//   line  block                 counts
//   1     T1M06                 change 5 s (tool 1's entry has no time yet)
//   2     G90G54G00X0.Y0.Z20.   no length
//   4     G01Z-5.F600.H01       feed 25 mm, 2.5 s      tip (10.5, 21, -103) cut
//   5     X50.D02               feed 50 mm, 5 s        (60.5, 21, -103) cut
//   6     G04X2.                dwell in feed 2 s
//   7     G00Z20.               rapid 25 mm, 2.5 s     (60.5, 21, -78)
//   8     T12M06                change 5 s, entry 2
//   10    G00X50.Y40.           rapid 40 mm, 4 s       (60.5, 61, -78)
//   11    G01Z-2.F600.          feed 22 mm, 2.2 s      (60.5, 61, -100) cut
//   12    Y0.F1200.             fast feed 40 mm, 2.0051 s  (60.5, 21, -100)
//   13    G00Z20.               rapid 22 mm, 2.2 s     (60.5, 21, -78)
//
// Rapid 87 mm, feed 137 (97 below 1000, 127 with the rapids at or above);
// rapid time 5 + 2.5 + 5 + 4 + 2.2 = 18.7 s, feed 2.5 + 5 + 2 + 2.2 +
// 2.0051 = 13.7051 s (11.7 below 1000, 20.7051 with the rapid time).
// Tool 1: 12 s, 100 mm of which 75 cut; tool 12: 10.4051 s, 124 mm, 22 cut.
const char kTwoToolProgram[] =
    "T1M06\n"
    "G90G54G00X0.Y0.Z20.\n"
    "S2000M03\n"
    "G01Z-5.F600.H01\n"
    "X50.D02\n"
    "G04X2.\n"
    "G00Z20.\n"
    "T12M06\n"
    "S8000M03\n"
    "G00X50.Y40.\n"
    "G01Z-2.F600.\n"
    "Y0.F1200.\n"
    "G00Z20.\n"
    "M30\n";

const char kEveryKeywordTemplate[] =
    "NC $NC\nTTL $TTL\nCTL $CTL\nMTL $MTL\n"
    "D $DCODE H $HCODE T $TCODE\n"
    "G54-59 $GCODEW G $GCODE M $MCODE\n"
    "length $LENR|$LENF|$LEN1|$LEN2|$LEN\n"
    "time $TIMER|$TIMEF|$TIME1|$TIME2|$TIME\n"
    "hms $TIMR|$TIMF|$TIM1|$TIM2|$TIM\n"
    "max2e $MAXX2E|$MAXY2E|$MAXZ2E\n"
    "max2 $MAXX2|$MAXY2|$MAXZ2\n"
    "maxe $MAXXE|$MAXYE|$MAXZE\n"
    "max $MAXX|$MAXY|$MAXZ\n"
    "min2e $MINX2E|$MINY2E|$MINZ2E\n"
    "min2 $MINX2|$MINY2|$MINZ2\n"
    "mine $MINXE|$MINYE|$MINZE\n"
    "min $MINX|$MINY|$MINZ\n"
    "feed $MAXF2|$MAXF|$MINF spindle $MAXS\n"
    "rapid $RAPIDFEEDRATE|$RAPIDFX|$RAPIDFY|$RAPIDFZ\n"
    "size $SIZE lines $LINES\n"
    "offsets $EXOFS $G54 $G55 $WK1\n"
    "volume $VOLUME\n"
    "$EP_INFO\n"
    "$EP_SUMMERY\n"
    "end\n";

TEST_F(EndToEndTest, ReportOfATwoToolProgramFromAFullTemplate) {
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                             "[Table]\nTOOL_TABLE=rep.ttl\nCONTROLLER_TABLE=rep.ctl\nMACHINE_TABLE=rep.mtl\n"
                             "[OUTPUTdata]\nNAMING MODE(VERIFY)=AUTO\nVERIFY SUFFIX=rep\n"
                             "[Define]\nPITCH(WORK)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\nRAPID FEEDRATE=1000\n"));
  ASSERT_TRUE(WriteWholeFile(Path("rep.ttl"),
                             "I 1\nMAGAZINE 1\n FLAT 10,30 \"Flat D10\"\n LENGTH 60\n"
                             "MAGAZINE 12\n BALL 6,20 \"Ball R3\"\n LENGTH 60\n"));
  ASSERT_TRUE(WriteWholeFile(Path("rep.ctl"),
                             "UNIT 1/1000\nDECIMAL POINT NO\n"
                             "MEMORY EXOFS= (0.5,1.0,2.0)\nMEMORY G54= (10.0,20.0,-100.0)\n"));
  ASSERT_TRUE(WriteWholeFile(Path("rep.mtl"),
                             "NAME=REPORT\nATC TYPE=DIRECT\nTOOL CHANGE TIME=5.0\n"
                             "RAPID(X)=600\nRAPID(Y)=600\nRAPID(Z)=600\n"
                             "ACCELERATION(X)=0.1\nACCELERATION(Y)=0.1\nACCELERATION(Z)=0.1\n"));
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kTwoToolProgram));
  ASSERT_TRUE(WriteWholeFile(Path("verify_form.def"), kEveryKeywordTemplate));
  ProgramRun run = Run("-S (0,0,20) -V5 p.nc");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  std::string report = ReadWholeFile(Path("p_verify.rep"));
  std::string lines;
  for (char c : report)
    if (c != '\r') lines += c;
  std::vector<std::string> got;
  for (size_t at = 0; at < lines.size();) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    got.push_back(lines.substr(at, end - at));
    at = end + 1;
  }
  char size[32];
  snprintf(size, sizeof size, "%9u", (unsigned)strlen(kTwoToolProgram));
  const std::string offsetG54 = "(   10.000,   20.000, -100.000)";
  const std::string expected[] = {
      "",  // the four paths, checked below
      "",
      "",
      "",
      "D 02 H 01 T 01,12",
      "G54-59 54 G 00,01,04,90 M 03,06,30",
      "length     127|     97|     87|    137|    224",
      "time      21|     12|     19|     14|     33",
      "hms  00:00:21| 00:00:12| 00:00:19| 00:00:14| 00:00:33",
      "max2e    60.000|   60.000| -102.000",
      "max2    60.500|   61.000| -100.000",
      "maxe    60.000|   60.000|  -80.000",
      "max    60.500|   61.000|  -78.000",
      "min2e    10.000|   20.000| -105.000",
      "min2    10.500|   21.000| -103.000",
      "mine    10.000|   20.000| -105.000",
      "min    10.500|   21.000| -103.000",
      "feed     600|   1200|    600 spindle     8000",
      "rapid    1000|    600|    600|    600",
      std::string("size ") + size + " lines       14",
      "offsets (    0.500,    1.000,    2.000) " + offsetG54 + " (    0.000,    0.000,    0.000) " + offsetG54,
      "volume 0.000",
      "  1 | T01  | 00:00:12",
      "  2 | T12  | 00:00:10",
      "",
      "  1 | T01  |      100 |       75 | 00:00:12",
      "  2 | T12  |      124 |       22 | 00:00:10",
      "",
      "end",
  };
  const size_t count = sizeof expected / sizeof expected[0];
  ASSERT_EQ(got.size(), count) << lines;
  const char *paths[4][2] = {{"NC ", "\\p.nc"}, {"TTL ", "\\rep.ttl"}, {"CTL ", "\\rep.ctl"}, {"MTL ", "\\rep.mtl"}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(got[i].compare(0, strlen(paths[i][0]), paths[i][0]), 0) << got[i];
    EXPECT_TRUE(EndsWith(got[i], paths[i][1])) << got[i];
  }
  for (size_t i = 4; i < count; i++) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  // Nothing went wrong, so the run log stays empty.
  EXPECT_TRUE(ReadLogLines().empty());
}

// An unattended report that cannot be made fails the job: -V5 of a program
// with an NC error (line 2 feeds with F0, "CHECK F0" YES) and -V6 (batch
// mode) with a report folder two levels deep, of which only one is made.
TEST_F(EndToEndTest, UnattendedReportFailuresEndTheJobWithFailure) {
  ASSERT_TRUE(WriteWholeFile(Path("bad.nc"), "G00 Z15.\nG01 X16. F0\nM30\n"));
  ProgramRun run = Run("-V5 bad.nc");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  std::vector<std::string> log = ReadLogLines();
  ASSERT_EQ(log.size(), 2u);
  std::string tail = "(2) - 送り速度が0です!";
  ASSERT_TRUE(EndsWith(log[0], tail)) << log[0];
  EXPECT_TRUE(NamesNcFile(log[0].substr(0, log[0].size() - tail.size()), "bad.nc")) << log[0];
  EXPECT_EQ(log[1].rfind("レポート出力: ALARM 102 (2) - 送り速度が0です!: ", 0), 0u) << log[1];
  EXPECT_FALSE(FileExists(Path("verify.txt").c_str()));

  RemoveFile(Path("paxlom.log").c_str());
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                             "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                             "[OUTPUTdata]\nTarget_VERIFYdir=no\\such\n"
                             "[Define]\nPITCH(WORK)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"));
  run = Run("-V6 p.nc");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
  log = ReadLogLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "no\\such\\verify.txt: 書き込み保護されています");
  EXPECT_EQ(log[1], "レポート出力: 書き込めません: no\\such\\verify.txt");
}

}  // namespace
