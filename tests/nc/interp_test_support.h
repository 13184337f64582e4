// Shared set-up of the interpreter tests: a controller definition read from
// text (numbers without a point taken as written unless a case says
// otherwise), a reset interpreter at the origin and blocks fed one by one.
#ifndef PAXLOM_TESTS_NC_INTERP_TEST_SUPPORT_H
#define PAXLOM_TESTS_NC_INTERP_TEST_SUPPORT_H

#include <cstring>
#include <initializer_list>
#include <string>

#include "defs/machine.h"
#include "defs/tool_table.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/nurbs.h"
#include "nc_test_support.h"

class InterpTest : public NcReadingTest {
 protected:
  void SetUp() override {
    NcReadingTest::SetUp();
    ResetInterp();
  }
  void TearDown() override {
    ResetInterp();
    NcReadingTest::TearDown();
  }
  static void ResetInterp() {
    ResetMachineState();
    ResetToolTableState();
    // The tool at the origin with no offset in force: a case's controller
    // then puts its own offsets in force around it.
    memset(gWorkOffsets, 0, sizeof gWorkOffsets);
    for (int a = 0; a < 3; a++) gControlPoint[a] = gActiveWorkOffset[a] = 0;
    gDataCheckMode = 0;
    FreeNurbsBuffers();
    ResetNcState();
  }
  // Reads the controller definition and starts a run on it.
  void Controller(const std::string &text) {
    ReadController(text);
    ResetNcState();
  }
  static void Run(std::initializer_list<const char *> blocks) {
    for (const char *b : blocks) InterpretBlock((std::string(b) + "\n").c_str());
  }
  static void ExpectEnd(double x, double y, double z) {
    EXPECT_NEAR(gCurrentMove.end[0], x, 1e-9);
    EXPECT_NEAR(gCurrentMove.end[1], y, 1e-9);
    EXPECT_NEAR(gCurrentMove.end[2], z, 1e-9);
  }
};

#endif
