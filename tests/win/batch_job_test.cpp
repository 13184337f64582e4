// paxlom.exe under Wine as an unattended job: a block from the command line,
// an automatically started run of an NC file and the cut block saved as DMF,
// in a folder holding the example shop; and the same job with an NC file
// that does not exist, which must end with a non-zero code and say why.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/program_support.h"
#include "test_support.h"
#include "work/dmf.h"

namespace {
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

// The example job as scripts/run gives it: example.nc on the 120 x 80 x 40
// block whose top is the example controller's G54 zero (Z -200). It ends
// without an alarm (the log names only the NC file), and each of the four
// G83 holes, Z-15.5 deep with the D8 drill of bottom angle 31 degrees, has
// its lowest point at the tip: Z -215.5 on the axis, -215.5 + 4 tan 31° at
// the rim (d = 4), the faced top -200.5 at d = 5.
TEST_F(BatchJobTest, ExampleJobCutsItsHolesTipDown) {
  ASSERT_TRUE(CopyFileA(TestDataPath("..\\..\\examples\\example.nc").c_str(), Path("example.nc").c_str(), FALSE));
  ASSERT_EQ(RunProgram(folder_, "-D (120,80,-200,0,0,-240) -X6 example.nc -O example_cut.dmf"), 0u);
  std::string log = ReadWholeFile(Path("paxlom.log"));
  EXPECT_NE(log.find("example.nc"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  ASSERT_TRUE(OpenDmfForRead(Path("example_cut.dmf").c_str()));
  double origin[3];
  int32_t nx = 0, ny = 0;
  double pitch = 0;
  std::vector<float> heights;
  if (ReadDmfHeader(origin, &nx, &ny) == 1) {
    heights.resize((size_t)nx * ny);
    if (ReadDmfHeights(nx, ny, &pitch, heights.data()) != 1) heights.clear();
  }
  CloseDmfFile();
  ASSERT_EQ(heights.size(), (size_t)241 * 161);
  ASSERT_EQ(pitch, 0.5);
  auto at = [&](double x, double y) {
    return heights[(size_t)std::lround((y - origin[1]) / pitch) * nx + std::lround((x - origin[0]) / pitch)];
  };
  const double tan31 = 0.6008606190275604;
  const double holes[][2] = {{70, 18}, {100, 18}, {100, 62}, {70, 62}};
  for (const auto &hole : holes) {
    double x = hole[0], y = hole[1];
    SCOPED_TRACE(testing::Message() << "hole at (" << x << ", " << y << ")");
    EXPECT_NEAR(at(x, y), -215.5, 1e-3);
    EXPECT_NEAR(at(x + 2, y), -215.5 + 2 * tan31, 1e-3);
    EXPECT_NEAR(at(x - 4, y), -215.5 + 4 * tan31, 1e-3);
    EXPECT_NEAR(at(x, y + 4), -215.5 + 4 * tan31, 1e-3);
    EXPECT_NEAR(at(x + 5, y), -200.5, 1e-3);
    float lowest = 0;
    for (double dy = -5; dy <= 5; dy += pitch)
      for (double dx = -5; dx <= 5; dx += pitch) lowest = std::min(lowest, at(x + dx, y + dy));
    EXPECT_NEAR(lowest, -215.5, 1e-3);
  }
}

// The example job cut fast (-X6f) saves the same work as the stepped run
// (-X6), to 1e-4 mm, but beside the walls the contour and pocket arcs leave:
// the stepped run cuts an arc as discs 0.5 apart (the example's
// "PITCH(MOVE)"), which leave a sliver of at most 6 - sqrt(36 - 0.25^2) =
// 0.0052 mm of the D12's swept band, and the sweep cuts the band itself. A
// node in that sliver is cut by the fast run alone; the stepped run's wall
// then stands one node over.
TEST_F(BatchJobTest, ExampleJobFastMatchesTheSteppedRun) {
  ASSERT_TRUE(CopyFileA(TestDataPath("..\\..\\examples\\example.nc").c_str(), Path("example.nc").c_str(), FALSE));
  ASSERT_EQ(RunProgram(folder_, "-D (120,80,-200,0,0,-240) -X6 example.nc -O stepped.dmf"), 0u);
  ASSERT_EQ(RunProgram(folder_, "-D (120,80,-200,0,0,-240) -X6f example.nc -O fast.dmf"), 0u);
  std::string log = ReadWholeFile(Path("paxlom.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "two start lines, no alarm: " << log;
  auto load = [&](const char *name, int32_t *nx, int32_t *ny) {
    std::vector<float> heights;
    double origin[3], pitch = 0;
    if (!OpenDmfForRead(Path(name).c_str())) return heights;
    if (ReadDmfHeader(origin, nx, ny) == 1) {
      heights.resize((size_t)*nx * *ny);
      if (ReadDmfHeights(*nx, *ny, &pitch, heights.data()) != 1) heights.clear();
    }
    CloseDmfFile();
    return heights;
  };
  int32_t nx = 0, ny = 0, fx = 0, fy = 0;
  std::vector<float> stepped = load("stepped.dmf", &nx, &ny), fast = load("fast.dmf", &fx, &fy);
  ASSERT_EQ(stepped.size(), (size_t)241 * 161);
  ASSERT_EQ(fast.size(), stepped.size());
  const double tolerance = 1e-4;
  int walls = 0, faced = 0;
  for (int row = 0; row < ny; row++)
    for (int col = 0; col < nx; col++) {
      const size_t i = (size_t)row * nx + col;
      faced += fast[i] <= -200.5f;
      ASSERT_LE(fast[i], stepped[i] + tolerance) << col << "," << row;
      if (stepped[i] - fast[i] <= tolerance) continue;
      walls++;
      bool nextToIt = false;
      for (int r = std::max(row - 1, 0); r <= std::min(row + 1, ny - 1); r++)
        for (int c = std::max(col - 1, 0); c <= std::min(col + 1, nx - 1); c++)
          nextToIt = nextToIt || std::fabs(stepped[(size_t)r * nx + c] - fast[i]) <= tolerance;
      EXPECT_TRUE(nextToIt) << "node " << col << "," << row << ": stepped " << stepped[i] << ", fast " << fast[i];
    }
  EXPECT_LT(walls, nx * ny / 100);
  EXPECT_GT(faced, nx * ny / 2);
}

}  // namespace
