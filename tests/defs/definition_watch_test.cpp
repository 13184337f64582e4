// The definition-file change watch: which files it reads again and with
// which message, the one report of a missing file, its own write-back that
// is no outside change, and a current folder that has moved away.
#include "defs/definition_watch.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/machine.h"
#include "defs/offset_writeback.h"
#include "defs/settings.h"
#include "defs/tool_reader.h"
#include "test_support.h"
#include "tool_test_support.h"

namespace {

std::vector<int> gReloaded;
void RecordReload(int file) { gReloaded.push_back(file); }

class DefinitionWatch : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetToolGlobals();
    ResetControllerState();
    gEnglishUi = 1;
    snprintf(gCurrentDir, sizeof gCurrentDir, "%s\\", folder_.c_str());
    snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("atc.ttl").c_str());
    snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s", Path("shop.ctl").c_str());
    snprintf(gMachineFilePath, sizeof gMachineFilePath, "%s", Path("shop.mtl").c_str());
    ASSERT_TRUE(WriteWholeFile(Path("atc.ttl"), "ATL = bt40.atl\nMAGAZINE 1\nBALL 10,20 LENGTH 80\n"));
    ASSERT_TRUE(WriteWholeFile(Path("bt40.atl"), "ARBOR 10,10\n"));
    ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/1000\n"));
    ASSERT_TRUE(WriteWholeFile(Path("shop.mtl"), "TOOL CHANGE TIME 4\n"));
    ReadToolTable();
    ReadControllerFile();
    ReadMachineFile();
    ASSERT_EQ(gToolTableStatus + gArborFileStatus + gControllerFileStatus + gMachineFileStatus, 4);
    gReloaded.clear();
    gDefinitionWatchHooks.afterReload = RecordReload;
    ClearRecordedMessageBoxes();
  }
  void TearDown() override {
    gDefinitionWatchHooks.afterReload = nullptr;
    gEnglishUi = 0;
    gBatchMode = 0;
    ResetControllerState();
    ResetToolGlobals();
    ResetSettingsState();
    ScratchFolderTest::TearDown();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (int i = 0; i < CountRecordedMessageBoxes(); i++) {
      EXPECT_STREQ(GetRecordedMessageBox(i)->caption, "PAXLOM2000");
      EXPECT_EQ(GetRecordedMessageBox(i)->flags, (unsigned)(MSGBOX_OK | MSGBOX_TOPMOST));
      texts.push_back(GetRecordedMessageBox(i)->text);
    }
    return texts;
  }
};

using Texts = std::vector<std::string>;
using Files = std::vector<int>;

// An outside edit: another last-write time than the one stored at the read.
TEST_F(DefinitionWatch, EachChangedFileIsReadOnceWithItsMessage) {
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  ASSERT_TRUE(WriteWholeFile(Path("shop.mtl"), "TOOL CHANGE TIME 9\n"));
  gControllerFileTime -= 1;
  gMachineFileTime -= 1;
  EXPECT_EQ(CheckDefinitionFiles(), 1);
  EXPECT_EQ(Messages(), (Texts{"Because the CTL-file has been update, it reads.",
                               "Because the MTL-file has been update, it reads."}));
  EXPECT_EQ(gReloaded, (Files{DEFINITION_CONTROLLER, DEFINITION_MACHINE}));
  EXPECT_EQ(gUnitsPerMm, 10000);
  EXPECT_FLOAT_EQ(gToolChangeTime, 9.0f);

  // The reads stored the new times: nothing more to do.
  ClearRecordedMessageBoxes();
  EXPECT_EQ(CheckDefinitionFiles(), 1);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(gReloaded.size(), 2u);
}

TEST_F(DefinitionWatch, ANewToolTableReadsItsArborFileWithIt) {
  gToolTableTime -= 1;
  gArborFileTime -= 1;
  CheckDefinitionFiles();
  EXPECT_EQ(Messages(), (Texts{"Because the TTL-file has been update, it reads."}));
  EXPECT_EQ(gReloaded, (Files{DEFINITION_TOOL_TABLE}));

  // The arbor file alone.
  ClearRecordedMessageBoxes();
  gEnglishUi = 0;
  gArborFileTime -= 1;
  CheckDefinitionFiles();
  EXPECT_EQ(Messages(), (Texts{"アーバー定義ファイルが更新されているので読み込みます。"}));
  EXPECT_EQ(gReloaded, (Files{DEFINITION_TOOL_TABLE, DEFINITION_ARBOR_FILE}));
  EXPECT_EQ(gArborFileStatus, 1);
}

TEST_F(DefinitionWatch, AMissingFileIsReportedOnceAndNotReadAgain) {
  struct Case {
    int32_t *status;
    const char *file;
    const char *message;  // null: never reported
  } cases[] = {
      {&gToolTableStatus, "atc.ttl", "The TTL-file is not found."},
      {&gArborFileStatus, "bt40.atl", nullptr},
      {&gControllerFileStatus, "shop.ctl", "The CTL-file is not found."},
      {&gMachineFileStatus, "shop.mtl", "The MTL-file is not found."},
  };
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    ASSERT_TRUE(RemoveFile(Path(c.file).c_str()));
    *c.status = -1;
    CheckDefinitionFiles();
    EXPECT_EQ(Messages(), c.message ? Texts{c.message} : Texts{});
    EXPECT_EQ(*c.status, c.message ? 0 : -1);
    ClearRecordedMessageBoxes();
    CheckDefinitionFiles();
    EXPECT_EQ(CountRecordedMessageBoxes(), 0) << c.message;
  }
  EXPECT_TRUE(gReloaded.empty());

  // A file that is deleted while watched is read (and found missing), then
  // reported at the next activation.
  ClearRecordedMessageBoxes();
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/1000\n"));
  ReadControllerFile();
  ASSERT_EQ(gControllerFileStatus, 1);
  ASSERT_TRUE(RemoveFile(gControllerFilePath));
  CheckDefinitionFiles();
  CheckDefinitionFiles();
  EXPECT_EQ(Messages(), (Texts{"Because the CTL-file has been update, it reads.", "The CTL-file is not found."}));
  EXPECT_EQ(gControllerFileStatus, 0);
}

// Notepad's "Unicode" puts a mark and a NUL after every ASCII character:
// read as bytes, every line would end at its first NUL.
std::string Utf16(const std::string &text, int bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

// A definition file that is there but could not be read (saved as UTF-16,
// or held by another program) is told as such, never as missing, and its
// lines are not taken for defaults that pass for a read.
TEST_F(DefinitionWatch, AFileThatIsThereButUnreadIsNotCalledMissing) {
  struct Case {
    const char *file, *text;
    void (*read)();
    int32_t *status;
    const char *english, *japanese;
  } cases[] = {
      {"atc.ttl", "MAGAZINE 1\r\nFLAT 12,30 LENGTH 90\r\n", ReadToolTable, &gToolTableStatus,
       "The TTL-file cannot be read.", "工具設定ファイルを読み込めません。"},
      {"shop.ctl", "UNIT 1/10000\r\n", ReadControllerFile, &gControllerFileStatus, "The CTL-file cannot be read.",
       "コントローラー定義ファイルを読み込めません。"},
      {"shop.mtl", "TOOL CHANGE TIME 9\r\n", ReadMachineFile, &gMachineFileStatus, "The MTL-file cannot be read.",
       "機械定義ファイルを読み込めません。"},
  };
  for (int bigEndian = 0; bigEndian < 2; bigEndian++)
    for (const Case &c : cases) {
      SCOPED_TRACE(c.file);
      ClearRecordedMessageBoxes();
      gEnglishUi = bigEndian ? 0 : 1;
      ASSERT_TRUE(WriteWholeFile(Path(c.file), Utf16(c.text, bigEndian)));
      c.read();
      EXPECT_EQ(*c.status, -1);
      CheckDefinitionFiles();
      EXPECT_EQ(Messages(), (Texts{bigEndian ? c.japanese : c.english}));
      EXPECT_EQ(*c.status, 0);
    }
  // Nothing of the UTF-16 lines was taken.
  EXPECT_EQ(gUnitsPerMm, 1000);
  EXPECT_NE(gToolChangeTime, 9.0f);

  // Held without sharing by another program.
  ClearRecordedMessageBoxes();
  gEnglishUi = 1;
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctl"), "UNIT 1/10000\n"));
  SetOpenStreamFault(0, 1);
  ReadControllerFile();
  SetOpenStreamFault(-1, 0);
  CheckDefinitionFiles();
  EXPECT_EQ(Messages(), (Texts{"The CTL-file cannot be read."}));
}

TEST_F(DefinitionWatch, TheOffsetWriteBackIsNoOutsideChange) {
  gDOffsetGeom[3] = 5;
  ASSERT_EQ(SaveToolOffsetMemory(0), 1);
  ASSERT_EQ(SaveWorkOffsetMemory(), 1);
  CheckDefinitionFiles();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_TRUE(gReloaded.empty());
}

TEST_F(DefinitionWatch, NothingIsExaminedOnceTheCurrentFolderHasMoved) {
  MakeFolder(Path("elsewhere"));
  ASSERT_TRUE(SetCurrentFolder(Path("elsewhere").c_str()));
  gControllerFileTime -= 1;
  ASSERT_TRUE(RemoveFile(gMachineFilePath));
  gMachineFileStatus = -1;
  EXPECT_EQ(CheckDefinitionFiles(), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_TRUE(gReloaded.empty());
  EXPECT_EQ(gMachineFileStatus, -1);

  // Back in the start folder (named in another case) the watch goes on.
  ASSERT_TRUE(SetCurrentFolder(folder_.c_str()));
  for (char *c = gCurrentDir; *c; c++)
    if (*c >= 'a' && *c <= 'z') *c = (char)(*c - 'a' + 'A');
  EXPECT_EQ(CheckDefinitionFiles(), 1);
  EXPECT_EQ(Messages(), (Texts{"Because the CTL-file has been update, it reads.", "The MTL-file is not found."}));
}

TEST_F(DefinitionWatch, AnUnattendedJobReadsWithoutABox) {
  gBatchMode = 1;
  gControllerFileTime -= 1;
  gToolTableStatus = -1;
  CheckDefinitionFiles();
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(gReloaded, (Files{DEFINITION_CONTROLLER}));
  EXPECT_EQ(gToolTableStatus, 0);
}

}  // namespace
