// End to end: paxlom.exe runs a job from its command line in a scratch folder
// that holds a small shop and NC program, and its outputs are compared with
// values worked out by hand: the exit code, heights of the saved work model,
// the run log and the optimised NC file.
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
  ProgramRun Run(const std::string &arguments, const std::string &closeAfterFile = "") {
    ProgramRun run;
    std::string exe = ProgramPath();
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
  const char *notBuilt;  // the run's own output is not built yet: the job fails with this log line
};

class RunModeTest : public EndToEndTest, public testing::WithParamInterface<RunModeCase> {};

TEST_P(RunModeTest, OneG01WithAFlatMillCutsAndSaves) {
  const RunModeCase &c = GetParam();
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), kOneLineProgram));
  ProgramRun run = Run(std::string(kBlock) + " " + c.option + " p.nc -O out.dmf", c.staysOpen ? "out.dmf" : "");
  ASSERT_TRUE(run.ended);
  std::vector<std::string> log = ReadLogLines();
  if (c.notBuilt) {
    // The work is cut, but a run that did not write its output is no
    // result: nothing is saved and the job fails.
    EXPECT_EQ(run.exitCode, (DWORD)JOB_EXIT_FAILED);
    EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
    EXPECT_EQ(log[1], c.notBuilt);
    return;
  }
  EXPECT_EQ(run.exitCode, 0u);
  ExpectHeights(ReadSavedWork("out.dmf"), kOneLineHeights, sizeof kOneLineHeights / sizeof kOneLineHeights[0]);
  if (c.staysOpen) {
    EXPECT_TRUE(log.empty());
  } else {
    // The run's start line names the NC file.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(NamesNcFile(log[0], "p.nc")) << log[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RunModeTest,
                         testing::Values(RunModeCase{"-X4", true, nullptr}, RunModeCase{"-X5", false, nullptr},
                                         RunModeCase{"-X6", false, nullptr},
                                         RunModeCase{"-X7", false, "最適化NC出力: 最適化NC出力はこの版では使えません"}),
                         [](const testing::TestParamInfo<RunModeCase> &info) { return std::string(info.param.option + 1); });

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

}  // namespace
