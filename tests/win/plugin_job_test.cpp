// paxlom.exe with the test plug-ins beside it: a copy of the program in a
// folder of its own ("bin") holds the plug-ins, the job runs in the data
// folder above it. A read plug-in's path is cut and saved; a save plug-in's
// file loads back through the load plug-in; a mod plug-in edits a work in a
// batch job; a sim plug-in cuts the work of a run; a plug-in in the data
// folder is never taken.
//
// The shop is the end-to-end tests': pitch 1 mm, a flat mill of diameter 6,
// the block -D (20,10,10,0,0,0) of 21 x 11 nodes, top Z 10. The path plunges
// at (4, 5) to Z 7 and runs along X to (16, 5).
#include <windows.h>

#include <string>
#include <vector>

#include "plugin_test_support.h"
#include "test_support.h"
#include "win/program_support.h"
#include "work/dmf.h"

namespace {

const int kJobTimeoutMs = 120000;

const char kRecords[] =
    "1 0 4 5 15 0\n"
    "2 1 4 5 7 300\n"
    "3 1 16 5 7 300\n"
    "4 0 16 5 15 0\n";

const char kOneLineProgram[] = "G00 Z15.\nX4. Y5.\nG01 Z7. F300.\nG01 X16.\nG00 Z15.\nM30\n";

struct Node {
  double x, y;
  float z;
};
// Nodes nearer than the radius 3 to the path are at the tip Z 7.
const Node kCut[] = {{10, 5, 7}, {10, 3, 7}, {10, 1, 10}, {2, 5, 7}, {0, 5, 10}, {20, 5, 10}, {0, 0, 10}};

class PluginJobTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                               "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"), "UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.mtl"), "NAME=E2E\nATC TYPE=DIRECT\n"));
    ASSERT_TRUE(CreateDirectoryA(Path("bin").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), Path("bin\\paxlom.exe").c_str(), FALSE));
  }
  void Plugin(const char *built, const char *as, const std::string &folder = "bin") {
    ASSERT_TRUE(CopyTestPlugin(built, Path(folder), as)) << as;
  }
  // The job's exit code; ~0u when it did not end in time.
  DWORD Run(const std::string &arguments) {
    std::string exe = Path("bin\\paxlom.exe");
    std::string command = "\"" + exe + "\" " + arguments;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe;
      return ~0u;
    }
    ProcessGuard guard = {pi.hProcess};
    CloseHandle(pi.hThread);
    if (WaitForSingleObject(pi.hProcess, kJobTimeoutMs) != WAIT_OBJECT_0) {
      ADD_FAILURE() << arguments << " did not end";
      return ~0u;
    }
    DWORD code = ~0u;
    GetExitCodeProcess(pi.hProcess, &code);
    return code;
  }
  // The heights of a saved DMF at the nodes, against the expected ones.
  void ExpectSaved(const std::string &name, const Node *nodes, size_t count, float drop = 0) {
    ASSERT_TRUE(OpenDmfForRead(Path(name).c_str())) << name;
    double origin[3];
    int32_t nx = 0, ny = 0;
    double pitch = 0;
    std::vector<float> heights;
    if (ReadDmfHeader(origin, &nx, &ny) == 1) {
      heights.resize((size_t)nx * ny);
      if (ReadDmfHeights(nx, ny, &pitch, heights.data()) != 1) heights.clear();
    }
    CloseDmfFile();
    ASSERT_EQ(nx, 21);
    ASSERT_EQ(ny, 11);
    ASSERT_EQ(heights.size(), (size_t)21 * 11);
    for (size_t i = 0; i < count; i++)
      EXPECT_NEAR(heights[(size_t)nodes[i].y * 21 + (size_t)nodes[i].x], nodes[i].z - drop, 1e-3)
          << name << " node (" << nodes[i].x << ", " << nodes[i].y << ")";
  }
};

TEST_F(PluginJobTest, ReadPluginPathIsCutAndSaved) {
  Plugin("pxtest_read", "pxread");
  ASSERT_TRUE(WriteWholeFile(Path("p.pth"), kRecords));
  EXPECT_EQ(Run("-D (20,10,10,0,0,0) -X5 p.pth -O out.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  ExpectSaved("out.dmf", kCut, sizeof kCut / sizeof kCut[0]);
}

TEST_F(PluginJobTest, PluginInTheDataFolderIsNotTaken) {
  Plugin("pxtest_read", "pxread", ".");
  ASSERT_TRUE(WriteWholeFile(Path("p.pth"), kRecords));
  // The built-in reader reads the records as NC text, which holds no move:
  // the block is saved uncut.
  EXPECT_EQ(Run("-D (20,10,10,0,0,0) -X5 p.pth -O out.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  const Node uncut[] = {{10, 5, 10}, {4, 5, 10}};
  ExpectSaved("out.dmf", uncut, 2);
}

TEST_F(PluginJobTest, SavePluginFileLoadsBackThroughTheLoadPlugin) {
  Plugin("pxtest_save", "pxsave");
  Plugin("pxtest_load", "pxload");
  ASSERT_TRUE(WriteWholeFile(Path("one.nc"), kOneLineProgram));
  EXPECT_EQ(Run("-D (20,10,10,0,0,0) -X5 one.nc -O out.pxw"), 0u) << ReadWholeFile(Path("paxlom.log"));
  ASSERT_TRUE(FileExists(Path("out.pxw").c_str()));
  EXPECT_EQ(Run("out.pxw -O back.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  ExpectSaved("back.dmf", kCut, sizeof kCut / sizeof kCut[0]);
}

TEST_F(PluginJobTest, ModPluginEditsTheWorkOfABatchJob) {
  Plugin("pxtest_mod", "pxmod");
  ASSERT_TRUE(WriteWholeFile(Path("one.nc"), kOneLineProgram));
  ASSERT_EQ(Run("-D (20,10,10,0,0,0) -X5 one.nc -O cut.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  EXPECT_EQ(Run("cut.dmf -Xpxmod -O low.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  ExpectSaved("low.dmf", kCut, sizeof kCut / sizeof kCut[0], 1.0f);
  // pxmod1 is not loaded: the job is refused and fails.
  EXPECT_EQ(Run("cut.dmf -Xpxmod1 -O none.dmf"), 1u);
  EXPECT_FALSE(FileExists(Path("none.dmf").c_str()));
  EXPECT_NE(ReadWholeFile(Path("paxlom.log")).find("mod plug-in not loaded: -Xpxmod1"), std::string::npos)
      << ReadWholeFile(Path("paxlom.log"));
}

// The sim plug-in's run of the job's NC program: it lowers the node at each
// cut's end (the plunge's at (4, 5) and the line's at (16, 5), to Z 7) and
// nothing between them. With the environment's mode 10 it stops the second
// cut with status -5: ALARM 5, the job fails and saves nothing.
TEST_F(PluginJobTest, SimPluginRunCutsAndSavesOrStopsWithItsAlarm) {
  Plugin("pxtest_sim", "pxsim");
  ASSERT_TRUE(WriteWholeFile(Path("one.nc"), kOneLineProgram));
  EXPECT_EQ(Run("-D (20,10,10,0,0,0) -X6s one.nc -O sim.dmf"), 0u) << ReadWholeFile(Path("paxlom.log"));
  const Node ends[] = {{4, 5, 7}, {16, 5, 7}, {10, 5, 10}, {5, 5, 10}};
  ExpectSaved("sim.dmf", ends, sizeof ends / sizeof ends[0]);
  SetEnvironmentVariableA("PXTEST_SIM_MODE", "10");
  DWORD code = Run("-D (20,10,10,0,0,0) -X6s one.nc -O stopped.dmf");
  SetEnvironmentVariableA("PXTEST_SIM_MODE", nullptr);
  EXPECT_EQ(code, 1u);
  EXPECT_FALSE(FileExists(Path("stopped.dmf").c_str()));
  EXPECT_NE(ReadWholeFile(Path("paxlom.log")).find("ALARM 5"), std::string::npos) << ReadWholeFile(Path("paxlom.log"));
}

}  // namespace
