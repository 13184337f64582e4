// The batch edits end to end: paxlom.exe loads a small DMF, carries out one
// edit of its command line and saves the result; chosen nodes of the saved
// DMF are checked against values worked out by hand from the edit rules.
//
// The work: 7 x 5 nodes of pitch 1 from (0, 0), bottom 0, every height 2
// but a spike of 6 at node (2, 1); attributes 0x07 (paint, pen 3), 0x05
// (paint, pen 2), 0x36 (pen 3 and bits 4, 5) and 0xFF (everything, pen 7)
// at nodes (0..3, 0) and 0x01 (paint) on the spike. It is saved as a full
// grid, so it loads as a modified model.
#include <windows.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/program_support.h"

namespace {

const int kNx = 7, kNy = 5;

void Put(std::string &bytes, const void *data, size_t n) { bytes.append((const char *)data, n); }
template <class T>
void Put(std::string &bytes, T value) {
  Put(bytes, &value, sizeof value);
}

// A full-grid DMF of float heights with the attribute layer.
std::string MakeDmf(const std::vector<float> &heights, const std::vector<uint8_t> &attributes, int nx, int ny) {
  std::string b = "PAXLOM          ";
  const double transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  Put(b, transform, sizeof transform);
  Put<int32_t>(b, nx);
  Put<int32_t>(b, ny);
  Put<int32_t>(b, 2);
  Put<double>(b, 1.0);
  Put<double>(b, 1.0);
  Put<double>(b, 0.0);  // float heights
  Put<int32_t>(b, 1);   // attribute bytes follow
  Put<int32_t>(b, 0);   // full grid
  Put(b, heights.data(), heights.size() * sizeof(float));
  Put(b, attributes.data(), attributes.size());
  Put<int32_t>(b, 0);
  Put<int32_t>(b, 1);
  Put<float>(b, 0.0f);  // bottom
  return b;
}

// What a saved DMF holds, read byte by byte as the format lays it out.
struct Saved {
  int32_t nx = 0, ny = 0, level = -1, form = -1;
  double originX = 0, originY = 0, pitch = 0;
  float bottom = 0;
  std::vector<float> heights;
  std::vector<uint8_t> attributes;
  float H(int col, int row) const { return form == 1 ? heights[0] : heights[(size_t)row * nx + col]; }
  int A(int col, int row) const { return form == 1 ? attributes[0] : attributes[(size_t)row * nx + col]; }
};

bool ParseDmf(const std::string &b, Saved *s) {
  if (b.size() < 156 + 12) return false;
  auto get = [&](size_t at, void *out, size_t n) { memcpy(out, b.data() + at, n); };
  get(16 + 9 * 8, &s->originX, 8);
  get(16 + 10 * 8, &s->originY, 8);
  get(112, &s->nx, 4);
  get(116, &s->ny, 4);
  get(132, &s->pitch, 8);
  get(148, &s->level, 4);
  get(152, &s->form, 4);
  const size_t cells = s->form == 1 ? 1 : (size_t)s->nx * s->ny;
  const size_t layer = s->level > 0 ? cells : 0;
  if (b.size() != 156 + cells * 4 + layer * (s->level > 1 ? 5 : 1) + 12) return false;
  s->heights.resize(cells);
  get(156, s->heights.data(), cells * 4);
  s->attributes.assign(cells, 0);
  if (layer) get(156 + cells * 4, s->attributes.data(), cells);
  get(b.size() - 4, &s->bottom, 4);
  return true;
}

// A node to check: its position in the saved grid and what it holds; an
// attribute of -1 is not checked.
struct Node {
  int col, row;
  float height;
  int attribute;
};

struct EditCase {
  const char *name;
  const char *edit;  // the edit's options
  int nx, ny;
  double originX, originY;
  float bottom;
  std::vector<Node> nodes;
};

const double kRoot2 = std::sqrt(2.0), kRoot3 = std::sqrt(3.0);

const EditCase kCases[] = {
    // A sphere of 2 rolled over the spike: its own top 8, 6 + 2 sqrt(1 - d^2 / 4)
    // at d = 1 and sqrt 2, 6 at d = 2; the flat rises to 4. The attributes
    // become the background attribute.
    {"normal offset", "-XON 2", 7, 5, 0, 0, 0,
     {{2, 1, 8, -1}, {3, 1, (float)(6 + kRoot3), -1}, {2, 0, (float)(6 + kRoot3), -1}, {3, 2, (float)(6 + kRoot2), -1},
      {4, 1, 6, -1}, {2, 3, 6, -1}, {4, 2, 4, -1}, {6, 4, 4, -1}}},
    // A cylinder of 1: the disc of one node reaches the four neighbours only.
    {"horizontal offset", "-XOH 1", 7, 5, 0, 0, 0,
     {{2, 1, 6, -1}, {1, 1, 6, -1}, {3, 1, 6, -1}, {2, 0, 6, -1}, {2, 2, 6, -1}, {3, 2, 2, -1}, {0, 4, 2, -1}}},
    // Along Z every height moves; the attributes are cleared.
    {"Z offset", "-XOZ -1.5", 7, 5, 0, 0, 0, {{2, 1, 4.5f, 0}, {0, 0, 0.5f, 0}, {6, 4, 0.5f, 0}}},
    // Only the painted nodes rise, and lose their attributes.
    {"Z offset of the paint", "-XOZ2 1", 7, 5, 0, 0, 0,
     {{0, 0, 3, 0}, {1, 0, 3, 0}, {3, 0, 3, 0}, {2, 1, 7, 0}, {2, 0, 2, 0x36}, {4, 0, 2, 0}}},
    {"move by a vector", "-XMS (1,2,3)", 7, 5, 1, 2, 3, {{2, 1, 9, 0x01}, {0, 0, 5, 0x07}}},
    // To a minimum: the bottom 0 goes to -5, every height with it.
    {"move to a point", "-XMO (10,20,-5)", 7, 5, 10, 20, -5, {{2, 1, 1, 0x01}, {0, 0, -3, 0x07}}},
    // +90: S(col, row) lands at col x 5 + (4 - row) of a 5 x 7 grid from (-4, 0).
    {"turn 90", "-XR1", 5, 7, -4, 0, 0, {{3, 2, 6, 0x01}, {4, 0, 2, 0x07}, {3, 3, 2, 0x00}}},
    // 180: (4 - row) x 7 + (6 - col), from (-6, -4).
    {"turn 180", "-XR2", 7, 5, -6, -4, 0, {{4, 3, 6, 0x01}, {6, 4, 2, 0x07}, {3, 4, 2, 0xFF}}},
    // -90: (6 - col) x 5 + row of a 5 x 7 grid from (0, -6).
    {"turn -90", "-XR3", 5, 7, 0, -6, 0, {{1, 4, 6, 0x01}, {0, 6, 2, 0x07}, {0, 3, 2, 0xFF}}},
    {"mirror in X", "-XR4", 7, 5, -6, 0, 0, {{4, 1, 6, 0x01}, {6, 0, 2, 0x07}, {3, 0, 2, 0xFF}}},
    {"mirror in Y", "-XR5", 7, 5, 0, -4, 0, {{2, 3, 6, 0x01}, {0, 4, 2, 0x07}, {1, 4, 2, 0x05}}},
    {"paint all", "-XPP", 7, 5, 0, 0, 0,
     {{0, 0, 2, 0x07}, {1, 0, 2, 0x05}, {2, 0, 2, 0x37}, {3, 0, 2, 0xFF}, {4, 0, 2, 0x01}, {2, 1, 6, 0x01}}},
    {"strip the paint", "-XPC", 7, 5, 0, 0, 0,
     {{0, 0, 2, 0x06}, {1, 0, 2, 0x04}, {2, 0, 2, 0x36}, {3, 0, 2, 0xFE}, {2, 1, 6, 0x00}}},
    // Pen 3 only: 0x07 -> 0x01, 0x36 -> 0x30; pens 2 and 7 stay.
    {"strip pen 3", "-XP3c", 7, 5, 0, 0, 0,
     {{0, 0, 2, 0x01}, {1, 0, 2, 0x05}, {2, 0, 2, 0x30}, {3, 0, 2, 0xFF}, {2, 1, 6, 0x01}}},
    {"strip every pen", "-XPAc", 7, 5, 0, 0, 0,
     {{0, 0, 2, 0x01}, {1, 0, 2, 0x01}, {2, 0, 2, 0x30}, {3, 0, 2, 0xF1}, {2, 1, 6, 0x01}}},
    // Against a flat basic model of 2: only the spike lies more than 0.5
    // above it and takes pen 3 ((0x01 & 0xB1) | 6); the earlier pen-3 marks
    // elsewhere are cleared (& 0xB1), other pens stay.
    {"difference paint with pen 3", "-K b.dmf -XD+0.5h3", 7, 5, 0, 0, 0,
     {{2, 1, 6, 0x07}, {0, 0, 2, 0x01}, {2, 0, 2, 0x30}, {1, 0, 2, 0x05}, {3, 0, 2, 0xFF}}},
    // The paint mark, keeping the earlier marks.
    {"difference paint keeping colours", "-K b.dmf -XD+0.5hpk", 7, 5, 0, 0, 0,
     {{2, 1, 6, 0x01}, {0, 0, 2, 0x07}, {1, 0, 2, 0x05}, {4, 0, 2, 0x00}}},
};

class EditJobTest : public ScratchFolderTest, public testing::WithParamInterface<EditCase> {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                               "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nPROGRESS BAR=OFF\nSOUND=OFF\n"
                               "[DMFdata]\nSAVE_LEVEL=2\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"), "UNIT 1/1000\nDECIMAL POINT NO\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.mtl"), "NAME=E2E\nATC TYPE=DIRECT\n"));
    std::vector<float> heights(kNx * kNy, 2.0f), flat(kNx * kNy, 2.0f);
    std::vector<uint8_t> attributes(kNx * kNy, 0), none(kNx * kNy, 0);
    heights[1 * kNx + 2] = 6.0f;
    attributes[1 * kNx + 2] = 0x01;
    const uint8_t firstRow[4] = {0x07, 0x05, 0x36, 0xFF};
    memcpy(attributes.data(), firstRow, 4);
    ASSERT_TRUE(WriteWholeFile(Path("w.dmf"), MakeDmf(heights, attributes, kNx, kNy)));
    ASSERT_TRUE(WriteWholeFile(Path("b.dmf"), MakeDmf(flat, none, kNx, kNy)));
  }
};

TEST_P(EditJobTest, SavesTheEditedWork) {
  const EditCase &c = GetParam();
  SCOPED_TRACE(c.edit);
  ASSERT_EQ(RunProgram(folder_, std::string("-D w.dmf ") + c.edit + " -O out.dmf"), 0u)
      << ReadWholeFile(Path("paxlom.log"));
  Saved s;
  ASSERT_TRUE(ParseDmf(ReadWholeFile(Path("out.dmf")), &s));
  EXPECT_EQ(s.form, 0);
  EXPECT_EQ(s.level, 1);
  ASSERT_EQ(s.nx, c.nx);
  ASSERT_EQ(s.ny, c.ny);
  EXPECT_DOUBLE_EQ(s.pitch, 1.0);
  EXPECT_NEAR(s.originX, c.originX, 1e-9);
  EXPECT_NEAR(s.originY, c.originY, 1e-9);
  EXPECT_NEAR(s.bottom, c.bottom, 1e-5);
  for (const Node &n : c.nodes) {
    EXPECT_NEAR(s.H(n.col, n.row), n.height, 1e-4) << "node " << n.col << "," << n.row;
    if (n.attribute >= 0) {
      EXPECT_EQ(s.A(n.col, n.row), n.attribute) << "node " << n.col << "," << n.row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditJobTest, testing::ValuesIn(kCases), [](const testing::TestParamInfo<EditCase> &i) {
  std::string name;
  for (const char *p = i.param.name; *p; p++) name += isalnum((unsigned char)*p) ? *p : '_';
  return name;
});

}  // namespace
