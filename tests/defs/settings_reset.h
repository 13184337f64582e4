// Puts the settings readers and the command-line values they respect back to
// their initial values, for the settings tests.
#ifndef PAXLOM_TESTS_DEFS_SETTINGS_RESET_H
#define PAXLOM_TESTS_DEFS_SETTINGS_RESET_H

#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "test_support.h"

inline void ResetAllSettings() {
  ResetSettingsState();
  ResetDefineSettingsState();
  ResetMachineState();
  ResetToolTableState();
  strcpy(gSettingsFileName, "paxlom.ini");
  gColorFilePath[0] = gBasicModelPath[0] = 0;
  gSettingsFileGiven = gColorFileGiven = gToolTableGiven = gControllerFileGiven = gMachineFileGiven = 0;
  gWorkBoxGiven = gControlPointGiven = gPitchGiven = gWindowPlacementGiven = 0;
  gBatchOffsetKind = gBatchDiffPaint = gBatchMode = 0;
  gProcessorCount = 1;
  gEnglishUi = 0;
}

// A scratch folder and the readers' initial values before and after.
class SettingsReaderTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetAllSettings();
  }
  void TearDown() override {
    ResetAllSettings();
    ScratchFolderTest::TearDown();
  }
};

#endif
