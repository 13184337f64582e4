// The cut-data file: the binary start position and records byte by byte, a
// reader that restores every record from the changed fields (also across a
// G92 after the first record), and the text lines and their file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../mainwnd/run_test_support.h"
#include "reports_test_support.h"  // ReadReportFile
#include "nc/cut_data.h"
#include "nc/nc_output.h"

namespace {

std::string Hex(const std::string &bytes) {
  std::string out;
  char two[4];
  for (unsigned char b : bytes) {
    snprintf(two, sizeof two, "%02X", b);
    out += two;
  }
  return out;
}

class CutDataTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    gOptNcMode = 0;
    gOptimizeOutput = 1;
    gCurrentToolNo = 1;
    strcpy(gNcFilePath, "p.nc");
    for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
  }
  // One step: NC line, motion, programmed feed, control point, cut side and
  // volume rate. Returns the record a reader should restore.
  CutDataRecord Step(int line, int motion, double feed, double x, double y, double z, int side, double rate, int stepNo) {
    gNcLineCounter = gCurrentMove.lineNo = line;
    gCurrentMove.motion = motion;
    gCurrentMove.feed = feed;
    gControlPoint[0] = x;
    gControlPoint[1] = y;
    gControlPoint[2] = z;
    gMoveCutSide = side;
    gStepVolumeRate = rate;
    gStepTorqueRate = rate * 7;
    const int stepKind = side >= 0 ? STEP_CUTTING : STEP_AIR;
    const int kind = (stepKind == STEP_AIR && gOptAirCutMode == 1) ? OUTPUT_ESCAPE : OUTPUT_FEED;
    CutDataRecord r{};
    r.tool = (int16_t)gCurrentToolNo;
    r.block = line;
    r.gcode = (uint8_t)motion;
    r.x = (float)x;
    r.y = (float)y;
    r.z = (float)z;
    r.feed = (int32_t)feed;
    r.cutKind = (int8_t)side;
    r.cutAmount = (float)(gVValueTorque ? gStepTorqueRate : rate);
    r.outFeed = ChooseOutputFeed(kind, stepKind);
    EmitNcMove(stepKind, stepNo);
    return r;
  }
};

// Restores the records of a binary cut-data file.
std::vector<CutDataRecord> ReadBinaryCutData(const std::string &bytes, int16_t tool) {
  std::vector<CutDataRecord> records;
  size_t at = 0;
  auto take = [&](void *out, size_t n) {
    if (at + n > bytes.size()) return false;
    memcpy(out, bytes.data() + at, n);  // the file and both builds are little-endian
    at += n;
    return true;
  };
  CutDataRecord r{};
  r.tool = tool;
  r.gcode = 92;
  r.cutKind = -1;
  if (!take(&r.x, 4) || !take(&r.y, 4) || !take(&r.z, 4)) return records;
  uint8_t flags[2];
  while (take(flags, 2)) {
    bool ok = true;
    if (flags[0] & 0x01) ok = ok && take(&r.tool, 2);
    if (flags[0] & 0x02) ok = ok && take(&r.block, 4);
    if (flags[0] & 0x04) ok = ok && take(&r.gcode, 1);
    if (flags[0] & 0x08) ok = ok && take(&r.x, 4);
    if (flags[0] & 0x10) ok = ok && take(&r.y, 4);
    if (flags[0] & 0x20) ok = ok && take(&r.z, 4);
    if (flags[0] & 0x40) ok = ok && take(&r.feed, 4);
    if (flags[0] & 0x80) ok = ok && take(&r.cutKind, 1);
    if (flags[1] & 0x01) ok = ok && take(&r.cutAmount, 4);
    if (flags[1] & 0x02) ok = ok && take(&r.outFeed, 4);
    if (!ok) break;
    records.push_back(r);
  }
  return records;
}

void ExpectSameRecord(const CutDataRecord &a, const CutDataRecord &b) {
  EXPECT_EQ(a.tool, b.tool);
  EXPECT_EQ(a.block, b.block);
  EXPECT_EQ(a.gcode, b.gcode);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.feed, b.feed);
  EXPECT_EQ(a.cutKind, b.cutKind);
  EXPECT_EQ(a.cutAmount, b.cutAmount);
  EXPECT_EQ(a.outFeed, b.outFeed);
}

TEST_F(CutDataTest, BinaryStartPositionAndChangedFields) {
  gCutDataMode = 3;
  OpenNcOutputs();
  // First step of line 3 in air: block, gcode, x, feed and the output feed
  // (the programmed 300) change; tool, y, z, cut kind (-1) and amount stay.
  Step(3, 1, 300, 10, 0, 50, -1, 0, 1);
  // The next step of the move moves in X alone.
  Step(3, 1, 300, 11, 0, 50, -1, 0, 2);
  ASSERT_EQ(CloseNcOutputs(), 1);
  EXPECT_STREQ(gCutDataPath, "CUTDATA.BIN");
  EXPECT_EQ(Hex(ReadWholeFile("CUTDATA.BIN")),
            "000000000000000000004842"                         // (0, 0, 50)
            "4E02" "03000000" "01" "00002041" "2C010000" "2C010000"  // 2 + 17 bytes
            "0800" "00003041");                                 // X 11
}

TEST_F(CutDataTest, BinaryRecordsReadBackAcrossToolChangesAndALaterG92) {
  struct Case {
    const char *name;
    int torque;
  } cases[] = {{"volume", 0}, {"torque", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gVValueTorque = c.torque;
    gCutDataMode = 4;
    for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
    // A G92 before the first record moves the start position.
    OpenNcOutputs();
    for (int a = 0; a < 3; a++) gCurrentMove.start[a] = a == 2 ? 30.0 : 0.0;
    WriteNcStartBlock();
    std::vector<CutDataRecord> written;
    written.push_back(Step(2, 0, 0, 5, 0, 30, -1, 0, 1));
    written.push_back(Step(3, 1, 300, 5, 0, -1, 0, 2.5, 1));
    written.push_back(Step(3, 1, 300, 6, 0, -1, 2, 2.5, 2));
    written.push_back(Step(4, 2, 300.9, 6, 1, -1, 3, 0.25, 1));
    gCurrentToolNo = 2;
    written.push_back(Step(5, 132, 120, 7, 1, -2, 1, 8, 1));
    // A G92 after the records: later records still restore in the old terms.
    for (int a = 0; a < 3; a++) gCurrentMove.start[a] = 0.0;
    WriteNcStartBlock();
    written.push_back(Step(6, 1, 120, 5, 0, 30, -1, 0, 1));
    written.push_back(Step(6, 1, 120, 0, 0, 0, -1, 0, 2));
    ASSERT_EQ(CloseNcOutputs(), 1);
    std::string bytes = ReadWholeFile("CUTDATA.BIN");
    float start[3];
    ASSERT_GE(bytes.size(), sizeof start);
    memcpy(start, bytes.data(), sizeof start);
    EXPECT_EQ(start[2], 30.0f);
    std::vector<CutDataRecord> read = ReadBinaryCutData(bytes, 1);
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); i++) {
      SCOPED_TRACE(i);
      ExpectSameRecord(read[i], written[i]);
    }
    gCurrentToolNo = 1;
  }
}

TEST_F(CutDataTest, TextLines) {
  struct Case {
    int motion, side;
    const char *line;
  } cases[] = {
      {1, 1, "N12(0003)G01X1.000000Y2.000000Z-3.500000F300(V0.500000F250)\n"},
      {2, 2, "N12(0003)G02X1.000000Y2.000000Z-3.500000F300(U0.500000F250)\n"},
      {3, 3, "N12(0003)G03X1.000000Y2.000000Z-3.500000F300(D0.500000F250)\n"},
      {1, 0, "N12(0003)G01X1.000000Y2.000000Z-3.500000F300(A0.500000F250)\n"},
      {0, -1, "N12(0003)G00X1.000000Y2.000000Z-3.500000(N)\n"},
      {132, 1, "N12(0003)NURBSX1.000000Y2.000000Z-3.500000F300(V0.500000F250)\n"},
  };
  gCurrentMove.lineNo = 12;
  gCurrentMove.feed = 300.9;
  gControlPoint[0] = 1;
  gControlPoint[1] = 2;
  gControlPoint[2] = -3.5;
  gStepVolumeRate = 0.5;
  for (const Case &c : cases) {
    gCurrentMove.motion = c.motion;
    gMoveCutSide = c.side;
    char line[256];
    EXPECT_EQ(FormatCutDataLine(line, sizeof line, 3, 250), (int)strlen(c.line));
    EXPECT_STREQ(line, c.line);
  }
  char small[20];
  EXPECT_EQ(FormatCutDataLine(small, sizeof small, 3, 250), -1);
}

TEST_F(CutDataTest, TextFileWithEorStartBlockAndToolChange) {
  gCutDataMode = 1;
  gEorChar = '%';
  gMachineType = 2;
  gOptAirCutMode = 0;  // air feeds unchanged: the output feed is the programmed one
  OpenNcOutputs();
  for (int a = 0; a < 3; a++) gCurrentMove.start[a] = a == 0 ? 5.0 : 0.0;
  WriteNcStartBlock();
  Step(2, 1, 100, 5, 0, 0, -1, 0, 1);
  WriteCutDataToolChange(2);
  ASSERT_EQ(CloseNcOutputs(), 1);
  EXPECT_EQ(ReadReportFile("CUTDATA.TXT"),
            "%\n"
            "G92X10.000000Y0.000000Z0.000000\n"
            "N2(0001)G01X5.000000Y0.000000Z0.000000(N)\n"
            "T02\n"
            "%\n");
}

}  // namespace
