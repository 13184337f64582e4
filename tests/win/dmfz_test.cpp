// The program's side of compressed work models, against the test double of
// the Compression API (tests/win/cabinet: a stored form that starts with
// 0x0A "PXCD", a fault switch and counters). The double lies beside this
// program as cabinet.dll and is loaded through the loader's test seam; the
// program itself takes cabinet.dll from the system folder only, which the
// last cases show with the double beside the test program and beside a copy
// of paxlom.exe.
//
// Wine loads its own cabinet.dll in place of any other unless told
// otherwise: CTest runs this program with WINEDLLOVERRIDES=cabinet=n,b.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../app/command_line_support.h"
#include "../work/grid_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"
#include "test_support.h"
#include "win/program_support.h"
#include "work/dmf.h"
#include "work/dmfz.h"
#include "work/model_load.h"
#include "work/work_grid.h"

namespace {

enum DoubleFault { FAULT_NONE = 0, FAULT_CREATE = 1, FAULT_SIZING = 2, FAULT_CONVERSION = 3 };

typedef void(WINAPI *SetFaultFn)(int);
typedef int(WINAPI *CountFn)();

std::string TestProgramFolder() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self);
  return dir.substr(0, dir.find_last_of('\\') + 1);
}

template <typename Fn>
Fn Export(HMODULE module, const char *name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

// Heights of the 4 x 3 block at pitch 1 after one cut at node (1, 1).
const float kCutHeights[12] = {10, 10, 10, 10, 10, 4, 10, 10, 10, 10, 10, 10};

class DmfzDoubleTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetGridTestState();
    ResetCommandLineState();
    ResetWorkCommandState();
    ResetMainWindowState();
    ResetDmfzState();
    ResetModelLoadState();
    gEnglishUi = 1;
    snprintf(gStartDmfDir, sizeof gStartDmfDir, "%s", folder_.c_str());
    gDmfDir[0] = 0;
    gWindowSink = &kNoWindow;
    // Temporary files land in a folder of this test's own, to be counted.
    temp_ = Path("temp");
    MakeFolder(temp_);
    GetEnvironmentVariableA("TMP", oldTmp_, sizeof oldTmp_);
    SetEnvironmentVariableA("TMP", temp_.c_str());

    library_ = TestProgramFolder() + "cabinet.dll";
    double_ = LoadLibraryA(library_.c_str());
    ASSERT_NE(double_, nullptr) << library_;
    setFault_ = Export<SetFaultFn>(double_, "CabinetDoubleSetFault");
    openHandles_ = Export<CountFn>(double_, "CabinetDoubleOpenHandles");
    sizingCalls_ = Export<CountFn>(double_, "CabinetDoubleSizingCalls");
    ASSERT_TRUE(setFault_ && openHandles_ && sizingCalls_)
        << "Wine loaded its own cabinet.dll: run with WINEDLLOVERRIDES=cabinet=n,b";
    setFault_(FAULT_NONE);
    SetCompressionLibraryForTest(library_.c_str());
  }
  void TearDown() override {
    SetCompressionLibraryForTest(nullptr);
    if (setFault_) setFault_(FAULT_NONE);
    if (double_) FreeLibrary(double_);
    SetEnvironmentVariableA("TMP", oldTmp_[0] ? oldTmp_ : nullptr);
    CloseLogFile();
    gWindowSink = nullptr;
    ResetDmfzState();
    ResetWorkGridState();
    ScratchFolderTest::TearDown();
  }

  intptr_t Command(int id, intptr_t lParam = 0) {
    intptr_t result = -7;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, lParam, &result)) << id;
    return result;
  }
  // The 4 x 3 block from (0, 0) to (3, 2), top 10, cut down at node (1, 1).
  void MakeCutBlock() {
    gWorkPitchSetting = 1.0;
    gWorkBoxMin[0] = gWorkBoxMin[1] = gWorkBoxMin[2] = 0;
    gWorkBoxMax[0] = 3, gWorkBoxMax[1] = 2, gWorkBoxMax[2] = 10;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
    ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
    gHeights[5] = 4.0f;
    gWorkState = WORK_STATE_MODIFIED;
  }
  void Save(const std::string &name) {
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", name.c_str());
    gSaveResult = -5;
    Command(IDM_WORK_SAVE, 1);
  }
  void LoadGiven(const std::string &name) {
    ResetWorkGridState();
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path(name).c_str());
    gWorkFileGiven = 1;
    Command(IDM_WORK_LOAD);
  }
  void ExpectCutBlock() {
    ASSERT_EQ(gWorkState, WORK_STATE_MODIFIED);
    ASSERT_EQ(gGridCountX, 4);
    ASSERT_EQ(gGridCountY, 3);
    for (int i = 0; i < 12; i++) EXPECT_FLOAT_EQ(gHeights[i], kCutHeights[i]) << i;
  }
  void ExpectOneMessage(const char *caption, const char *text) {
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, text);
  }
  // Files left in the temporary folder.
  int CountTempFiles() {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((temp_ + "\\*").c_str(), &data);
    int n = 0;
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
      if (strcmp(data.cFileName, ".") && strcmp(data.cFileName, "..")) n++;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return n;
  }

  std::string temp_, library_;
  char oldTmp_[MAX_PATH] = "";
  HMODULE double_ = nullptr;
  SetFaultFn setFault_ = nullptr;
  CountFn openHandles_ = nullptr, sizingCalls_ = nullptr;
};

TEST_F(DmfzDoubleTest, SavedAsDmfzAndLoadedBackGivesTheSameGrid) {
  MakeCutBlock();
  Save("w.dmf");
  ASSERT_EQ(gSaveResult, 1);
  int sized = sizingCalls_();
  Save("w.DMFZ");
  ASSERT_EQ(gSaveResult, 1);
  // One call to learn the size, one to fill the buffer.
  EXPECT_EQ(sizingCalls_(), sized + 1);
  // The whole DMF, compressed in one piece.
  std::string plain = ReadWholeFile(Path("w.dmf")), packed = ReadWholeFile(Path("w.DMFZ"));
  ASSERT_EQ(packed.size(), plain.size() + 9);
  EXPECT_EQ(packed.substr(0, 5), "\x0APXCD");
  EXPECT_EQ(packed.substr(9), plain);
  EXPECT_EQ(CountTempFiles(), 0);

  LoadGiven("w.DMFZ");
  ExpectCutBlock();
  EXPECT_EQ(sizingCalls_(), sized + 2);
  EXPECT_EQ(CountTempFiles(), 0);
  EXPECT_EQ(gDecompressedTemp, 0);
  EXPECT_EQ(openHandles_(), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  // Compressed content under the plain suffix is decompressed the same way.
  ASSERT_TRUE(WriteWholeFile(Path("c.dmf"), packed));
  LoadGiven("c.dmf");
  ExpectCutBlock();
  EXPECT_EQ(CountTempFiles(), 0);
}

TEST_F(DmfzDoubleTest, FailedConversionsFailTheSaveAndTheLoad) {
  MakeCutBlock();
  Save("good.dmfz");
  ASSERT_EQ(gSaveResult, 1);
  const struct {
    int fault;
    const char *name;
  } cases[] = {
      {FAULT_CREATE, "no compressor"},
      {FAULT_SIZING, "sizing call fails with another error"},
      {FAULT_CONVERSION, "second call fails"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    setFault_(c.fault);
    MakeCutBlock();
    ClearRecordedMessageBoxes();
    Save("failed.dmfz");
    EXPECT_EQ(gSaveResult, 0);
    ExpectOneMessage("Disk Over?", ("Write Error\n" + Path("failed.dmfz")).c_str());
    // The target is made only once the conversion has succeeded.
    EXPECT_FALSE(FileExists(Path("failed.dmfz").c_str()));

    ClearRecordedMessageBoxes();
    LoadGiven("good.dmfz");
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    ExpectOneMessage("Warning", "Broken Data?");
    EXPECT_EQ(CountTempFiles(), 0);
    EXPECT_EQ(openHandles_(), 0);
    setFault_(FAULT_NONE);
  }
}

// Every write of a compressed save failing in turn, as a full disk would:
// the old file stays byte for byte and nothing is left behind, neither in
// the temporary folder nor beside the target.
TEST_F(DmfzDoubleTest, AFailedWriteKeepsTheOldCompressedFile) {
  MakeCutBlock();
  Save("w.dmfz");
  ASSERT_EQ(gSaveResult, 1);
  const std::string old = ReadWholeFile(Path("w.dmfz"));
  int at = 0;
  for (; at < 40; at++) {
    SCOPED_TRACE(at);
    MakeCutBlock();
    gHeights[0] = 2.0f;  // another model than the saved one
    SetWriteFault(at, 1);
    Save("w.dmfz");
    SetWriteFault(-1, 0);
    if (gSaveResult == 1) break;
    EXPECT_EQ(ReadWholeFile(Path("w.dmfz")), old);
    EXPECT_EQ(CountTempFiles(), 0);
    EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"temp", "w.dmfz"}));
  }
  // The temporary DMF and the compressed file each take writes and a
  // replace; past them the save goes through.
  EXPECT_GT(at, 3);
  EXPECT_NE(ReadWholeFile(Path("w.dmfz")), old);
  EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"temp", "w.dmfz"}));
}

TEST_F(DmfzDoubleTest, CompressedFileThatDoesNotDecompressIsBroken) {
  ASSERT_TRUE(WriteWholeFile(Path("bad.dmfz"), std::string("\x0APXCD\x40\x00\x00\x00short", 14)));
  LoadGiven("bad.dmfz");
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
  ExpectOneMessage("Warning", "Broken Data?");
  EXPECT_EQ(CountTempFiles(), 0);
}

TEST_F(DmfzDoubleTest, ConversionsReportTheirResultCodes) {
  MakeCutBlock();
  Save("w.dmf");
  ASSERT_EQ(gSaveResult, 1);
  EXPECT_EQ(CompressFileLzms(Path("w.dmf").c_str(), Path("w.z").c_str()), LZMS_DONE);
  EXPECT_EQ(DecompressFileLzms(Path("w.z").c_str(), Path("back.dmf").c_str()), LZMS_DONE);
  EXPECT_EQ(ReadWholeFile(Path("back.dmf")), ReadWholeFile(Path("w.dmf")));
  // A source that cannot be read, a target that cannot be written.
  EXPECT_EQ(CompressFileLzms(Path("missing.dmf").c_str(), Path("m.z").c_str()), LZMS_NO_OUTPUT);
  EXPECT_FALSE(FileExists(Path("m.z").c_str()));
  EXPECT_EQ(CompressFileLzms(Path("w.dmf").c_str(), Path("no\\folder\\w.z").c_str()), LZMS_NO_OUTPUT);
  EXPECT_EQ(DecompressFileLzms(Path("w.dmf").c_str(), Path("x.dmf").c_str()), LZMS_NO_OUTPUT);
  EXPECT_EQ(openHandles_(), 0);

  // A library without the whole API: no DMFZ at all, but plain DMF loads.
  std::string partial = TestProgramFolder() + "cabinet_partial\\cabinet.dll";
  SetCompressionLibraryForTest(partial.c_str());
  ResetDmfzState();
  EXPECT_EQ(IsCompressionApiAvailable(), 0);
  EXPECT_EQ(DecompressFileLzms(Path("w.z").c_str(), Path("y.dmf").c_str()), LZMS_API_MISSING);
  ClearRecordedMessageBoxes();
  MakeCutBlock();
  Save("p.dmfz");
  EXPECT_EQ(gSaveResult, DMFZ_SAVE_NO_API);
  ExpectOneMessage("Compress DMF?", "Please run on Windows 8 or later.");
  ClearRecordedMessageBoxes();
  ASSERT_TRUE(WriteWholeFile(Path("wz.dmf"), ReadWholeFile(Path("w.z"))));
  LoadGiven("wz.dmf");
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
  ExpectOneMessage("Compressed DMF?", "Please run on Windows 8 or later.");
  LoadGiven("w.dmf");
  ExpectCutBlock();
}

TEST_F(DmfzDoubleTest, BasicAndMergeModelsLoadFromDmfz) {
  MakeCutBlock();
  Save("basic.dmfz");
  ASSERT_EQ(gSaveResult, 1);
  for (int i = 0; i < 12; i++) gHeights[i] = 10.0f;
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("basic.dmfz").c_str(), &gBasicHeights), 1);
  EXPECT_EQ(gModelFileType, MODEL_FILE_DMF);
  for (int i = 0; i < 12; i++) EXPECT_FLOAT_EQ(gBasicHeights[i], kCutHeights[i]) << i;
  gLoadMerge = 1;
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("basic.dmfz").c_str(), &gMergeHeights), 1);
  EXPECT_FLOAT_EQ(gMergeHeights[5], 4.0f);
  gLoadMerge = 0;
  EXPECT_EQ(CountTempFiles(), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// The program never takes the cabinet.dll that lies beside it: under Wine it
// finds no API at all; on Windows 8 and later it uses the real one.
TEST_F(DmfzDoubleTest, CabinetDllIsTakenFromTheSystemFolderOnly) {
  SetCompressionLibraryForTest(nullptr);
  ResetDmfzState();
  // A search by name would find the double beside this program.
  HMODULE byName = LoadLibraryA("cabinet.dll");
  ASSERT_EQ(byName, double_);
  FreeLibrary(byName);

  MakeCutBlock();
  Save("w.dmf");
  ASSERT_EQ(gSaveResult, 1);
  int sized = sizingCalls_();
  int result = CompressFileLzms(Path("w.dmf").c_str(), Path("w.z").c_str());
  if (result == LZMS_API_MISSING) {
    EXPECT_EQ(IsCompressionApiAvailable(), 0);
  } else {
    EXPECT_EQ(result, LZMS_DONE);
    EXPECT_NE(ReadWholeFile(Path("w.z")).substr(1, 4), "PXCD");
  }
  EXPECT_EQ(sizingCalls_(), sized);
}

// paxlom.exe with the double beside it, in an unattended job that loads a
// DMFZ: the load is refused as on a system without the API, the refusal is
// logged and the job fails.
TEST_F(DmfzDoubleTest, ProgramBesideTheDoubleRefusesCompressedWork) {
  // The program in a folder of its own: a work file in the program's folder
  // would be a question of its own.
  MakeFolder(Path("bin"));
  std::string exe = Path("bin\\paxlom.exe");
  ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), exe.c_str(), TRUE));
  ASSERT_TRUE(CopyFileA(library_.c_str(), Path("bin\\cabinet.dll").c_str(), TRUE));
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                             "[Table]\nTOOL_TABLE=z.ttl\nCONTROLLER_TABLE=z.ctl\nMACHINE_TABLE=z.mtl\n"
                             "[Define]\nPITCH(WORK)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"));
  // An unattended run needs the shop's definition files.
  ASSERT_TRUE(WriteWholeFile(Path("z.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
  ASSERT_TRUE(WriteWholeFile(Path("z.ctl"), "UNIT 1/1000\n"));
  ASSERT_TRUE(WriteWholeFile(Path("z.mtl"), "NAME=Z\n"));
  ASSERT_TRUE(WriteWholeFile(Path("p.nc"), "G00 X1. Y1.\nM30\n"));
  MakeCutBlock();
  Save("w.dmfz");
  ASSERT_EQ(gSaveResult, 1);

  std::string command = "\"" + exe + "\" -D w.dmfz -X6 p.nc -O out.dmf";
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, command, folder_, &pi));
  ProcessGuard guard = {pi.hProcess};
  CloseHandle(pi.hThread);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 120000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, (DWORD)JOB_EXIT_FAILED);
  EXPECT_FALSE(FileExists(Path("out.dmf").c_str()));
  // Windows 8 and later would have the API, which cannot read the double's
  // stored form.
  std::string log = ReadWholeFile(Path("paxlom.log"));
  EXPECT_TRUE(log.find("Compressed DMF?: Please run on Windows 8 or later.") != std::string::npos ||
              log.find("Warning: Broken Data?") != std::string::npos)
      << log;
  EXPECT_EQ(CountTempFiles(), 0);
}

}  // namespace
