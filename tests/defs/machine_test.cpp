// The machine definition reader.
#include "defs/machine.h"

#include <string>

#include "defs/settings_reset.h"
#include "test_support.h"

class Machine : public SettingsReaderTest {
 protected:
  void Read(const std::string &text) {
    std::string path = Path("m.mtl");
    ASSERT_TRUE(WriteWholeFile(path, text));
    strcpy(gMachineFilePath, path.c_str());
    ReadMachineFile();
  }
};

TEST_F(Machine, RatesFeedsAndTimes) {
  Read("NAME=VUZUD V-5\n"
       "ATC TYPE=WAIT2\n"
       "TOOL CHANGE TIME = 4.5\n"
       "RAPID(X)=24000\nRAPID(Z) 12000\n"
       "RAPID ACCELERATION(Y)=0.25\n"
       "MAXIMUM FEEDRATE 5000\nMAXIMUM FEEDRATE(Z)=2000\n"
       "ACCELERATION(X)=0.4\nMAXIMUM ACCELERATION(X)=0.6\n"
       "maximum acceleration(y)=0.7\n"
       "SPINDLE 12000\n");
  EXPECT_EQ(gMachineFileStatus, 1);
  EXPECT_STREQ(gMachineName, "VUZUD V-5");
  EXPECT_EQ(gMachineNameLength, 9);
  EXPECT_EQ(gAtcType, ATC_TYPE_WAIT2);
  EXPECT_EQ(gToolChangeTime, 4.5f);
  EXPECT_EQ(gRapidRate[0], 24000.0f);
  EXPECT_EQ(gRapidRate[1], 10000.0f);  // not given: the initial value
  EXPECT_EQ(gRapidRate[2], 12000.0f);
  EXPECT_EQ(gRapidAccel[1], 0.25f);
  EXPECT_EQ(gMaxFeedrate[0], 5000.0f);
  EXPECT_EQ(gMaxFeedrate[1], 5000.0f);
  EXPECT_EQ(gMaxFeedrate[2], 2000.0f);
  EXPECT_EQ(gCutAccel[0], 0.6f);  // the later of the two keys wins
  EXPECT_EQ(gCutAccel[1], 0.7f);
  EXPECT_EQ(gCutAccel[2], 0.3f);
}

TEST_F(Machine, AtcTypes) {
  struct Case {
    const char *line;
    int type, form, toolDigits, hDigits;
  } cases[] = {
      {"ATC TYPE=DIRECT T2,3\n", ATC_TYPE_DIRECT, 4, 2, 3},
      {"ATC TYPE=DIRECT\n", ATC_TYPE_DIRECT, 0, 0, 0},
      {"ATC TYPE=DIRECT T2\n", ATC_TYPE_DIRECT, 0, 0, 0},  // no "," and second number
      {"ATC TYPE=WAIT\n", ATC_TYPE_WAIT, 0, 0, 0},
      {"ATC TYPE=WAIT2\n", ATC_TYPE_WAIT2, 0, 0, 0},
      {"ATC TYPE=OTHER\n", ATC_TYPE_DIRECT, 0, 0, 0},
  };
  for (const Case &c : cases) {
    ResetMachineState();
    Read(c.line);
    EXPECT_EQ(gAtcType, c.type) << c.line;
    EXPECT_EQ(gAtcDirectTForm, c.form) << c.line;
    if (c.form) {
      EXPECT_EQ(gAtcDirectToolDigits, c.toolDigits);
      EXPECT_EQ(gAtcDirectHDigits, c.hDigits);
    }
  }
  // A later file without the line is DIRECT again.
  Read("ATC TYPE=WAIT\n");
  Read("NAME=X\n");
  EXPECT_EQ(gAtcType, ATC_TYPE_DIRECT);
}

TEST_F(Machine, Attachments) {
  Read("ATTACHMENT 2 SQUARE 100,50,80,30\n"
       "ATTACHMENT 5\n"
       "INI ATTACHMENT1\n");
  EXPECT_EQ(gAttachmentCount, 2);
  EXPECT_EQ(gAttachmentIds[0], 2);
  EXPECT_EQ(gAttachmentIds[1], 5);
  EXPECT_EQ(gInitialAttachment, 1);
  const AttachmentRecord &a = gAttachments[2];
  EXPECT_EQ(a.square, 1);
  ASSERT_EQ(a.sectionCount, 2);
  EXPECT_EQ(a.widths[0], 100.0f);
  EXPECT_EQ(a.lengths[0], 50.0f);
  EXPECT_EQ(a.widths[1], 80.0f);
  EXPECT_EQ(a.lengths[1], 30.0f);
  EXPECT_EQ(gAttachments[5].square, 0);

  // Six pairs keep five; a width of 0 ends the list.
  Read("ATTACHMENT 3 SQUARE 60,1,50,2,40,3,30,4,20,5,10,6\nATTACHMENT 4 SQUARE 60,1,0,2,40,3\n");
  EXPECT_EQ(gAttachments[3].sectionCount, 5);
  EXPECT_EQ(gAttachments[3].widths[4], 20.0f);
  EXPECT_EQ(gAttachments[4].sectionCount, 1);
  EXPECT_EQ(gInitialAttachment, 0);  // no INI line in this file
  EXPECT_EQ(gAttachments[2].square, 0);  // removed lines lose their effect
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(Machine, EleventhAttachmentEndsTheFile) {
  std::string text;
  for (int i = 1; i <= 10; i++) text += "ATTACHMENT " + std::to_string(i) + " SQUARE 10,10\n";
  text += "ATTACHMENT 7\nRAPID(X)=1\n";
  Read(text);
  EXPECT_EQ(gAttachmentCount, 10);
  EXPECT_EQ(gAttachmentIds[9], 10);
  EXPECT_EQ(gRapidRate[0], 10000.0f);  // after the eleventh line: not read
}

TEST_F(Machine, AttachmentNumbersOutsideTheTableAreIgnored) {
  // The table holds attachments 0-10: 0 is one of them.
  Read("ATTACHMENT 11 SQUARE 10,10\nATTACHMENT 0 SQUARE 70,20\nATTACHMENT -3\nATTACHMENT 4\nINI ATTACHMENT1\n");
  EXPECT_EQ(gAttachmentCount, 2);
  EXPECT_EQ(gAttachmentIds[0], 0);
  EXPECT_EQ(gAttachmentIds[1], 4);
  EXPECT_EQ(gAttachments[0].square, 1);
  EXPECT_EQ(gAttachments[0].sectionCount, 1);
  EXPECT_EQ(gAttachments[0].widths[0], 70.0f);
  EXPECT_EQ(gInitialAttachment, 1);
  ASSERT_EQ(CountRecordedMessageBoxes(), 2);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "機械定義ファイルのATTACHMENT 11は0から10の番号ではないので無視します。");
  EXPECT_STREQ(GetRecordedMessageBox(1)->text, "機械定義ファイルのATTACHMENT -3は0から10の番号ではないので無視します。");
  gEnglishUi = 1;
  ClearRecordedMessageBoxes();
  Read("ATTACHMENT 12\n");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "ATTACHMENT 12 of the MTL-file is not a number from 0 to 10 and is ignored.");
}

TEST_F(Machine, RatesAccelerationsAndTimesThatCannotBeAreRefused) {
  // Each refused value is named and replaced by its value before any file;
  // a time of 0 (no time for a tool change) is kept.
  struct Case {
    const char *line, *key;
    const float *value;
    float expected;
  } cases[] = {
      {"RAPID(X)=-20000", "RAPID(X)", &gRapidRate[0], 10000},
      {"RAPID(Z)=0", "RAPID(Z)", &gRapidRate[2], 10000},
      {"RAPID ACCELERATION(Y)=-0.2", "RAPID ACCELERATION(Y)", &gRapidAccel[1], 0.1f},
      {"RAPID ACCELERATION(Z)=0", "RAPID ACCELERATION(Z)", &gRapidAccel[2], 0.1f},
      {"MAXIMUM FEEDRATE=-8000", "MAXIMUM FEEDRATE", &gMaxFeedrate[1], 10000},
      {"MAXIMUM FEEDRATE(Z)=0", "MAXIMUM FEEDRATE(Z)", &gMaxFeedrate[2], 10000},
      {"ACCELERATION(X)=-0.3", "ACCELERATION(X)", &gCutAccel[0], 0.3f},
      {"MAXIMUM ACCELERATION(Y)=0", "MAXIMUM ACCELERATION(Y)", &gCutAccel[1], 0.3f},
      {"TOOL CHANGE TIME=-6", "TOOL CHANGE TIME", &gToolChangeTime, 1.0f},
      {"TOOL CHANGE TIME=0", nullptr, &gToolChangeTime, 0.0f},
      {"RAPID(Y)=20000", nullptr, &gRapidRate[1], 20000},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ResetMachineState();
    gRapidRate[0] = gRapidRate[2] = 5;  // a refused value does not keep an earlier one
    gToolChangeTime = 5;
    ClearRecordedMessageBoxes();
    Read(std::string(c.line) + "\n");
    EXPECT_EQ(*c.value, c.expected);
    if (!c.key) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
    EXPECT_EQ(GetRecordedMessageBox(0)->text,
              std::string("機械定義ファイルの「") + c.key + "」の値が正しくないので既定値を使います。");
  }
  gEnglishUi = 1;
  ClearRecordedMessageBoxes();
  Read("RAPID(X)=-20000\n");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text,
               "The value of \"RAPID(X)\" in the MTL-file is not valid; the default is used.");
}

// A section no machine has (no number, or wider or longer than any work)
// makes every tool's holder profile infinite: the attachment's sizes are
// refused by name, not each tool for them.
TEST_F(Machine, AttachmentSizesThatCannotBeAreRefused) {
  struct Case {
    const char *line;
    int refused;
  } cases[] = {
      {"ATTACHMENT 2 SQUARE 1e308,40", 1},
      {"ATTACHMENT 2 SQUARE 60,40,50,1e39", 1},
      {"ATTACHMENT 2 SQUARE 60,2000000", 1},
      {"ATTACHMENT 2 SQUARE 60,40,50,999999", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ClearRecordedMessageBoxes();
    Read(std::string(c.line) + "\nINI ATTACHMENT1\n");
    EXPECT_EQ(gAttachmentCount, 1);
    EXPECT_EQ(gInitialAttachment, 1);
    EXPECT_EQ(gAttachments[2].square, !c.refused);
    EXPECT_EQ(gAttachments[2].sectionCount, c.refused ? 0 : 2);
    ASSERT_EQ(CountRecordedMessageBoxes(), c.refused);
    if (c.refused) {
      EXPECT_STREQ(GetRecordedMessageBox(0)->text,
                   "機械定義ファイルの「ATTACHMENT 2」の値が正しくないので既定値を使います。");
    }
  }
}

TEST_F(Machine, ShortLinesAndMissingFile) {
  // Keys at the very end of the file, without values or line ends: the
  // fixed offsets into the line stay inside it.
  for (const char *text : {"NAME", "ATTACHMENT", "INI", "ATC TYPE=DIRECT", "ATC TYPE=DIRECTX", "MAXIMUM FEEDRATE"}) {
    ResetMachineState();
    Read(text);
    EXPECT_EQ(gMachineFileStatus, 1) << text;
  }
  EXPECT_EQ(gMaxFeedrate[0], 10000.0f);  // no value is no rate: refused
  std::string longName(400, 'N');
  Read("NAME=" + longName + "\n");
  EXPECT_EQ(gMachineNameLength, 255);
  // A long Japanese name ends on a whole character ("横" is 0x89 0xA1).
  std::string wide;
  for (int i = 0; i < 130; i++) wide += "\x89\xA1";
  for (const auto &c : {std::pair<std::string, int>{wide, 254}, {"A" + wide, 255}}) {
    Read("NAME=" + c.first + "\n");
    EXPECT_EQ(gMachineNameLength, c.second) << c.first.size();
    EXPECT_EQ(gMachineName[c.second], 0);
  }

  Read("ATC TYPE=WAIT\nRAPID(X)=500\n");
  strcpy(gMachineFilePath, Path("none.mtl").c_str());
  ReadMachineFile();
  EXPECT_EQ(gMachineFileStatus, -1);
  EXPECT_EQ(gAtcType, ATC_TYPE_DIRECT);
  EXPECT_EQ(gRapidRate[0], 500.0f);  // kept from the last file
}

TEST_F(Machine, AFileSavedWithAUtf8MarkKeepsItsFirstLine) {
  // Notepad's "UTF-8" puts EF BB BF before the first line.
  Read("\xEF\xBB\xBFNAME=VUZUD V-5\r\nTOOL CHANGE TIME=4.5\r\n");
  EXPECT_STREQ(gMachineName, "VUZUD V-5");
  EXPECT_EQ(gToolChangeTime, 4.5f);
  // Only at the start of the file: elsewhere the bytes are the line's.
  ResetMachineState();
  Read("TOOL CHANGE TIME=2\n\xEF\xBB\xBFNAME=X\n");
  EXPECT_STREQ(gMachineName, "");
}
