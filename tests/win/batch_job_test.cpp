// paxlom.exe under Wine as an unattended job: a block from the command line,
// an automatically started run of an NC file and the cut block saved as DMF,
// in a folder holding the example shop; and the same job with an NC file
// that does not exist, which must end with a non-zero code and say why.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "win/program_support.h"
#include "test_support.h"

namespace {
// Starts the program in the folder and waits for it to end; 99 when it did
// not end within the limit (it is then ended).
DWORD RunProgram(const std::string &folder, const std::string &arguments) {
  std::string exe = ProgramPath();
  std::string cmd = "\"" + exe + "\" " + arguments;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
    return 98;
  DWORD code = 99;
  if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
    GetExitCodeProcess(pi.hProcess, &code);
  else
    TerminateProcess(pi.hProcess, 99);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

class BatchJobTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    for (const char *name : {"paxlom.ini", "atc.ttl", "bt40.atl", "zezad.ctl", "vuzud.mtl", "shop.ctc"})
      ASSERT_TRUE(CopyFileA(TestDataPath(std::string("..\\..\\examples\\") + name).c_str(), Path(name).c_str(), FALSE))
          << name;
    // One cut with tool 1 across the block.
    ASSERT_TRUE(WriteWholeFile(Path("cut.nc"),
                               "%\nG90G54G00X0Y0Z30.\nT1M06\nS3000M03\nG00X10.Y25.Z25.\nG01Z-5.F500\n"
                               "G01X40.F800\nG00Z30.\nM30\n%\n"));
    // The example controller's G54 lowers the program by 200 mm: the block sits
    // there, so the program's Z0 is its top face.
  }
};

int32_t ReadInt32(const std::string &bytes, size_t at) {
  int32_t v = 0;
  memcpy(&v, bytes.data() + at, 4);
  return v;
}

TEST_F(BatchJobTest, RunsCutsSavesAndEndsWithZero) {
  EXPECT_EQ(RunProgram(folder_, "-D (50,50,-200,0,0,-220) -X6 cut.nc -O out.dmf"), 0u);
  std::string dmf = ReadWholeFile(Path("out.dmf"));
  ASSERT_GE(dmf.size(), 156u + 12u);
  EXPECT_EQ(dmf.substr(0, 6), "PAXLOM");
  // 50 mm at the example's pitch 0.5: trunc(50 / 0.5 + 1.5) = 101 nodes a side.
  EXPECT_EQ(ReadInt32(dmf, 112), 101);
  EXPECT_EQ(ReadInt32(dmf, 116), 101);
  // The run's first log line names the NC file and ends with the job's "\n".
  std::string log = ReadWholeFile(Path("paxlom.log"));
  EXPECT_NE(log.find("cut.nc"), std::string::npos) << log;
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
}

TEST_F(BatchJobTest, MissingNcFileEndsWithOneAndALogLine) {
  EXPECT_EQ(RunProgram(folder_, "-D (50,50,-200,0,0,-220) -O out.dmf -X6 nothere.nc"), 1u);
  std::string log = ReadWholeFile(Path("paxlom.log"));
  // Japanese interface: " - NCデータが存在しません" in Shift-JIS.
  EXPECT_NE(log.find("nothere.nc - NC\x83\x66\x81\x5B\x83\x5E\x82\xAA\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1"),
            std::string::npos)
      << log;
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
}

}  // namespace
