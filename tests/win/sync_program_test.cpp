// Two paxlom.exe in lock step ("SYNC MODE" SYNC, two slots), each in its
// own folder with its own NC program, cutting unattended (-X6). The first
// program is shorter: when its run ends it tells the other to end, so the
// second cuts only what it reached in step with the first.
//
// The shop is the one of the end-to-end tests: pitch 1 mm, flat mill of
// diameter 6, block -D (20,10,10,0,0,0) of 21 x 11 nodes with its top at 10.
#include <windows.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "win/program_support.h"
#include "work/dmf.h"

namespace {

const DWORD kLimitMs = 120000;

struct Instance {
  std::string folder;
  PROCESS_INFORMATION pi = {};
};

class SyncProgramTest : public ScratchFolderTest {
 protected:
  void Prepare(Instance *in, int slot, const std::string &share, const char *program) {
    in->folder = Path("i" + std::to_string(slot));
    MakeFolder(in->folder);
    std::string ini =
        "[Table]\nTOOL_TABLE=s.ttl\nCONTROLLER_TABLE=s.ctl\nMACHINE_TABLE=s.mtl\n"
        "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"
        "[Sync]\nSYNC MODE=SYNC\nSHARE NAME=" + share + "\nSYNC TOTAL=2\nSYNC NO=" + std::to_string(slot) + "\n";
    ASSERT_TRUE(WriteWholeFile(in->folder + "\\paxlom.ini", ini));
    ASSERT_TRUE(WriteWholeFile(in->folder + "\\s.ttl", "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(in->folder + "\\s.ctl", "UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\n"));
    ASSERT_TRUE(WriteWholeFile(in->folder + "\\s.mtl", "NAME=SYNC\nATC TYPE=DIRECT\n"));
    ASSERT_TRUE(WriteWholeFile(in->folder + "\\p.nc", program));
  }
  bool Start(Instance *in) {
    std::string exe = ProgramPath();
    std::string cmd = "\"" + exe + "\" -D (20,10,10,0,0,0) -X6 p.nc -O out.dmf";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    return CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, in->folder.c_str(), &si,
                          &in->pi) != 0;
  }
  // The exit code, 99 when it did not end in time (it is then ended).
  static DWORD Finish(Instance *in) {
    DWORD code = 99;
    if (WaitForSingleObject(in->pi.hProcess, kLimitMs) == WAIT_OBJECT_0)
      GetExitCodeProcess(in->pi.hProcess, &code);
    else
      TerminateProcess(in->pi.hProcess, 99);
    CloseHandle(in->pi.hThread);
    CloseHandle(in->pi.hProcess);
    return code;
  }
  // Height of node (x, y) of a saved work; -1 when it cannot be read.
  static float HeightAt(const std::string &path, int x, int y) {
    double origin[3];
    int32_t nx = 0, ny = 0;
    double pitch = 0;
    float z = -1;
    if (!OpenDmfForRead(path.c_str())) return z;
    if (ReadDmfHeader(origin, &nx, &ny) == 1 && nx == 21 && ny == 11) {
      std::vector<float> heights((size_t)nx * ny);
      if (ReadDmfHeights(nx, ny, &pitch, heights.data()) == 1) z = heights[(size_t)y * nx + x];
    }
    CloseDmfFile();
    return z;
  }
};

// Both cut the line Y5 to Z7. The second program goes on to a line at Y2,
// which it reaches only one block after the first program ended.
TEST_F(SyncProgramTest, TheShorterProgramEndsThePartnersRun) {
  const char *shortProgram = "G00 Z15.\nX4. Y5.\nG01 Z7. F300.\nG01 X16.\nG00 Z15.\nM30\n";
  const char *longProgram =
      "G00 Z15.\nX4. Y5.\nG01 Z7. F300.\nG01 X16.\nG00 Z15.\nX4. Y2.\nG01 Z7.\nG01 X16.\nG00 Z15.\nM30\n";
  std::string share = "PXSYNCTEST" + std::to_string(GetTickCount());
  Instance first, second;
  Prepare(&first, 1, share, shortProgram);
  Prepare(&second, 2, share, longProgram);
  ASSERT_TRUE(Start(&first));
  // The first waits at its first block until the second comes.
  Sleep(2000);
  ASSERT_TRUE(Start(&second));
  DWORD firstCode = Finish(&first);
  DWORD secondCode = Finish(&second);

  EXPECT_EQ(firstCode, 0u);
  EXPECT_EQ(HeightAt(first.folder + "\\out.dmf", 10, 5), 7.0f);
  EXPECT_EQ(HeightAt(first.folder + "\\out.dmf", 10, 1), 10.0f);  // 4 from the line
  // The second run was ended before its own end: the job says so.
  EXPECT_NE(secondCode, 0u);
  EXPECT_NE(secondCode, 99u);
  // Its run log: the start line, then why the run ended. The first passed
  // seven barriers (its six lines and the pass that meets the end of the
  // text), so the second did its seven lines, down to the plunge at Y2,
  // and ended at the barrier after line 7.
  std::string log = ReadWholeFile(second.folder + "\\paxlom.log");
  EXPECT_NE(log.find("p.nc"), std::string::npos) << log;
  EXPECT_NE(log.find("他のインスタンスが終了させました (NC行 7)"), std::string::npos) << log;
}

}  // namespace
