// Compressed work models where the Compression API is missing (natively
// always; under Wine the loader is pointed at a library that does not
// exist): what counts as compressed, the result codes, and the load and
// save commands' refusals, in batch mode written to the run log. The
// conversions themselves are tested under Wine against the API's test
// double (tests/win/dmfz_test.cpp).
#include "work/dmfz.h"

#include <string>

#include "../../resources/resource.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "dmf_test_support.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"
#include "work/work_shell.h"

namespace {

// Stands in for the window procedure: messages posted through gWindowSink are dropped, so commands
// run without a window.
void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

// Makes the API missing on both platforms and sends window messages nowhere, so a test sees only
// states, result codes, message boxes and the log.
class DmfzWithoutApi : public DmfTest {
 protected:
  void SetUp() override {
    DmfTest::SetUp();
    ResetCommandLineState();
    ResetWorkCommandState();
    ResetMainWindowState();
    ResetDmfzState();
    SetCompressionLibraryForTest("no such library.dll");
    // The tests compare the message texts in English.
    gEnglishUi = 1;
    // With gLogDir empty the run log lands in the working directory, where the last test reads it
    // by its bare name.
    gDmfDir[0] = gLogDir[0] = 0;
    gWindowSink = &kNoWindow;
  }
  void TearDown() override {
    // Most tests reach this with no log open, so closing must tolerate that.
    CloseLogFile();
    gWindowSink = nullptr;
    gWorkShellHooks = WorkShellHooks{};
    SetCompressionLibraryForTest(nullptr);
    ResetDmfzState();
    DmfTest::TearDown();
  }
  // Runs the real load command on a file in the scratch folder. The grid is reset first, so a
  // state left by an earlier load can't pass for this one's result; callers judge by gWorkState
  // and the recorded message boxes.
  void LoadGiven(const std::string &name) {
    ResetWorkGridState();
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path(name).c_str());
    gWorkFileGiven = 1;
    intptr_t result = 0;
    DispatchMainCommand(nullptr, IDM_WORK_LOAD, 0, &result);
  }
  // Returns the saved file's bytes and leaves the 3 x 2 block in the grid, which later saves can
  // use. The checks are EXPECT because ASSERT can't be used in a function that returns a value.
  std::string SavePlainDmf(const std::string &name) {
    EXPECT_EQ(MakeBlock(3, 2, 1.0, 10.0, 0.0), 1);
    EXPECT_EQ(SaveDmfFile(Path(name).c_str()), 1);
    return ReadWholeFile(Path(name));
  }
};

// All the names end in .dmfz, so the suffix alone doesn't make a file compressed. A plain file
// starts with 'P', and an empty file has no first byte to test.
TEST_F(DmfzWithoutApi, CompressedMeansTheFirstByteOfLzmsOutput) {
  const struct {
    const char *name;
    std::string bytes;
    int compressed;
  } cases[] = {
      {"lzms.dmfz", std::string("\x0A\x51\xE5\xC0", 4), 1},
      {"plain.dmfz", "PAXLOM          ", 0},
      {"empty.dmfz", "", 0},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(WriteWholeFile(Path(c.name), c.bytes));
    EXPECT_EQ(IsCompressedDmfFile(Path(c.name).c_str()), c.compressed) << c.name;
  }
  EXPECT_EQ(IsCompressedDmfFile(Path("missing.dmfz").c_str()), 0);
}

TEST_F(DmfzWithoutApi, ConversionsAndTheCompressedSaveReportTheMissingApi) {
  SavePlainDmf("w.dmf");
  EXPECT_EQ(IsCompressionApiAvailable(), 0);
  EXPECT_EQ(gCompressionApiState, 0);
  EXPECT_EQ(CompressFileLzms(Path("w.dmf").c_str(), Path("w.dmfz").c_str()), LZMS_API_MISSING);
  // The API is looked for before the source.
  EXPECT_EQ(DecompressFileLzms(Path("missing").c_str(), Path("x.dmf").c_str()), LZMS_API_MISSING);
  // The block is still in the grid, so there is a model to save and only the API is lacking.
  EXPECT_EQ(SaveCompressedDmf(Path("s.dmfz").c_str()), DMFZ_SAVE_NO_API);
  EXPECT_FALSE(FileExists(Path("w.dmfz").c_str()));
  EXPECT_FALSE(FileExists(Path("s.dmfz").c_str()));
}

// Content is weighed against the suffix: packed bytes are refused for want of the API under either
// suffix, and plain bytes are refused only under .dmfz.
TEST_F(DmfzWithoutApi, LoadsRefuseCompressedAndFalseDmfzButReadPlainDmf) {
  std::string plain = SavePlainDmf("w.dmf");
  ASSERT_TRUE(WriteWholeFile(Path("packed.DMFZ"), std::string("\x0A\x51\xE5\xC0", 4) + plain));
  ASSERT_TRUE(WriteWholeFile(Path("packed.dmf"), std::string("\x0A\x51\xE5\xC0", 4) + plain));
  ASSERT_TRUE(WriteWholeFile(Path("plain.dmfz"), plain));
  struct Case {
    const char *name;
    const char *caption;  // null: loaded
    const char *text;
  } cases[] = {
      {"packed.DMFZ", "Compressed DMF?", "Please run on Windows 8 or later."},
      {"packed.dmf", "Compressed DMF?", "Please run on Windows 8 or later."},
      {"plain.dmfz", "Warning", "Broken Data?"},
      {"w.dmf", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each file must account for its own message box, so the count starts again from zero.
    ClearRecordedMessageBoxes();
    LoadGiven(c.name);
    if (!c.caption) {
      EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
    EXPECT_EQ(gDecompressedTemp, 0);
  }

  // Unattended, the refusal goes to the run log and fails the job's step.
  gBatchMode = 1;
  ClearRecordedMessageBoxes();
  // The report has to be open before the load for the refusal to be recorded in it, and it is read
  // before it is ended.
  BeginCommandReport();
  LoadGiven("packed.DMFZ");
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_NE(std::string(gCommandReport.reason).find("Compressed DMF?"), std::string::npos) << gCommandReport.reason;
  EndCommandReport();
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  // Closed before reading so that buffered lines are in the file.
  CloseLogFile();
  std::string log = ReadWholeFile("paxlom.log");
  EXPECT_NE(log.find("Compressed DMF?: Please run on Windows 8 or later."), std::string::npos) << log;
}

}  // namespace
