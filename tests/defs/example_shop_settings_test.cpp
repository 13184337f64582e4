// The example shop's settings, machine definition and colour file read
// through the readers.
#include <cmath>
#include <string>

#include "defs/settings_reset.h"
#include "nc/interpreter.h"
#include "test_support.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {
// examples/ sits beside tests/ in the source tree.
std::string ExamplePath(const char *name) {
  std::string data = TestDataPath("");
  std::string root = data.substr(0, data.size() - std::string("tests\\data\\").size());
  return root + "examples\\" + name;
}
}  // namespace

class ExampleShop : public SettingsReaderTest {};

TEST_F(ExampleShop, SettingsAndColourFile) {
  strcpy(gSettingsFileName, ExamplePath("paxlom.ini").c_str());
  gSettingsFileGiven = 1;
  strcpy(gColorFilePath, ExamplePath("shop.ctc").c_str());
  gColorFileGiven = 1;
  ReadMainSettings();
  EXPECT_EQ(gWorkBoxMax[0], 120);
  EXPECT_EQ(gWorkBoxMax[1], 80);
  EXPECT_EQ(gWorkBoxMax[2], 40);
  EXPECT_EQ(gOriginBoxSize[1], 80);
  EXPECT_EQ(gLengthReportNaming, 1);
  EXPECT_EQ(gOptNcMode, 1);
  EXPECT_EQ(gEscapeHeight, 5.0f);
  EXPECT_EQ(gWorkPitch, 0.5);
  EXPECT_EQ(gMovePitch, 0.5);  // AUTO1.0 of a 0.5 work pitch
  EXPECT_NEAR(gLightAzimuthDeg, 315, 1e-9);  // (1,-1,2)
  EXPECT_NEAR(gLightPolarDeg, 35.264389682754654, 1e-9);
  EXPECT_EQ(gHeightCheck, 1);
  EXPECT_EQ(gSpindleLowerLimit, 100);
  EXPECT_EQ(gSpindleUpperLimit, 12000);
  EXPECT_EQ(gToolClearanceMode, 1);
  EXPECT_EQ(gMaxMagazine, 30);
  EXPECT_TRUE(IsToolNumberInTable(30));
  // The colour file replaced what the settings gave.
  EXPECT_EQ(gPenColors[0], 0x00FFA0A0u);
  EXPECT_EQ(gPenColors[1], 0x0000C800u);
  EXPECT_EQ(gCutPathColor, 0x008000FFu);
  EXPECT_EQ(gToolTopColor, 0x004040FFu);
  EXPECT_EQ(gBackgroundColor, 0u);
  EXPECT_EQ(gPenColors[2], 0x0000FFFFu);  // not in the file: the default
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(ExampleShop, MachineDefinition) {
  strcpy(gMachineFilePath, ExamplePath("vuzud.mtl").c_str());
  ReadMachineFile();
  EXPECT_EQ(gMachineFileStatus, 1);
  EXPECT_STREQ(gMachineName, "VUZUD VM-3");
  EXPECT_EQ(gAtcType, ATC_TYPE_WAIT);
  EXPECT_EQ(gToolChangeTime, 6.0f);
  EXPECT_EQ(gRapidRate[2], 15000.0f);
  EXPECT_EQ(gRapidAccel[2], 0.15f);
  EXPECT_EQ(gMaxFeedrate[0], 8000.0f);
  EXPECT_EQ(gMaxFeedrate[1], 8000.0f);
  EXPECT_EQ(gMaxFeedrate[2], 4000.0f);
  EXPECT_EQ(gCutAccel[2], 0.2f);
  EXPECT_EQ(gAttachmentCount, 2);
  EXPECT_EQ(gAttachments[1].sectionCount, 2);
  EXPECT_EQ(gAttachments[2].sectionCount, 1);
  EXPECT_EQ(gAttachments[2].widths[0], 60.0f);
  EXPECT_EQ(gInitialAttachment, 2);
  EXPECT_EQ(gAttachmentIds[gInitialAttachment - 1], 2);
}
