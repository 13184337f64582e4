// Shared set-up of the NC reading tests: controller defaults, a clean NC
// source and interpreter stand-ins, and a controller definition read from
// text.
#ifndef PAXLOM_TESTS_NC_TEST_SUPPORT_H
#define PAXLOM_TESTS_NC_TEST_SUPPORT_H

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"
#include "nc/block_filter.h"
#include "nc/compensation.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "test_support.h"

class NcReadingTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    ScratchFolderTest::TearDown();
  }
  static void ResetAll() {
    ResetNcSourceState();
    ResetSubProgramMemory();
    ResetControllerState();
    gNcErrorCode = 0;
    gNcErrorColumn = 0;
    gNcErrorChar = 0;
    gProgramEndState = 0;
    gCompState = 0;
    gCurrentMove.lineNo = 0;
    gSegmentList.count = 0;
    gStopRequest = 0;
    gRunMode = 0;
    gReadPluginIndex = -1;
    memset(gReadPlugins, 0, sizeof gReadPlugins);
    strcpy(gControllerFilePath, "zezad.ctl");
  }
  void ReadController(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile("test.ctl", text));
    strcpy(gControllerFilePath, "test.ctl");
    ReadControllerFile();
    ASSERT_EQ(gControllerFileStatus, 1);
  }
  void OpenNc(const std::string &text, const char *name = "main.nc") {
    // A test that runs several programs must not pile up open files (the
    // C library of Windows has room for 512).
    if (gNcFile) fclose(gNcFile);
    gNcFile = nullptr;
    ASSERT_TRUE(WriteWholeFile(name, text));
    strcpy(gNcFilePath, name);
    gNcFile = OpenStream(name, "rb");
    ASSERT_NE(gNcFile, nullptr);
  }
};

#endif
