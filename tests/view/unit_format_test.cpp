// Values in the unit formats of the panel: ties and signs worked out by
// hand, and a sweep of values against the C library's own "%<w>.<d>f" for
// each unit, on both builds (each with its own library).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "defs/controller.h"
#include "view/info_panel.h"

namespace {

struct Unit {
  int perMm;
  const char *format;
} const kUnits[] = {{1000, "\t\t%9.3f"}, {100, "\t\t%8.2f"}, {10000, "\t\t%10.4f"}};

class UnitFormat : public ::testing::Test {
 protected:
  void TearDown() override { gUnitsPerMm = saved_; }
  int32_t saved_ = gUnitsPerMm;
};

}  // namespace

// Halves of the last digit exactly representable in binary go to the even
// digit; others round by their binary value (999.995 lies just above the
// half, 2.675 just below); a negative value that rounds to zero keeps its
// sign.
TEST_F(UnitFormat, TiesAndSignsByHand) {
  struct Case {
    int unit;
    double value;
    const char *text;
  } cases[] = {
      {1000, 0.0625, "\t\t    0.062"},       {1000, 0.1875, "\t\t    0.188"},    {1000, -2.0625, "\t\t   -2.062"},
      {100, 0.125, "\t\t    0.12"},          {100, 0.375, "\t\t    0.38"},       {10000, 0.03125, "\t\t    0.0312"},
      {1000, -0.0004, "\t\t   -0.000"},      {1000, -0.0, "\t\t   -0.000"},      {1000, 0.0, "\t\t    0.000"},
      {100, 2.675, "\t\t    2.67"},          {1000, 123456.5, "\t\t123456.500"}, {100, 999.995, "\t\t 1000.00"},
      {1000, 1e12, "\t\t1000000000000.000"},
  };
  for (const Case &c : cases) {
    gUnitsPerMm = c.unit;
    char text[64];
    FormatUnitValue(c.value, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.unit << " " << c.value;
  }
}

// The same text as the library's formatting, whole and cut at every
// capacity, for lattice values, their neighbours, ties and a spread of
// others.
TEST_F(UnitFormat, SameAsTheLibrary) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1e-300,
                                -1e-300,
                                5e-5,
                                4.9999e-5,
                                0.5e-3,
                                0.5e-2,
                                8.999e8,
                                9.999999e8,
                                1e9,
                                -1e9,
                                3e9,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  for (int i = -4000; i <= 4000; i++) {
    double lattice[] = {i / 16.0, i / 1000.0, i * 0.001 + 0.0005, i * 0.25 + 0.00005, i * 1.37};
    for (double v : lattice) {
      values.push_back(v);
      values.push_back(std::nextafter(v, 1e300));
      values.push_back(std::nextafter(v, -1e300));
    }
  }
  uint64_t seed = 12345;
  for (int i = 0; i < 20000; i++) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double unit = (double)(seed >> 11) / 9007199254740992.0;  // [0, 1)
    values.push_back((unit - 0.5) * std::pow(10.0, (int)(seed % 13) - 3));
  }
  for (const Unit &u : kUnits) {
    gUnitsPerMm = u.perMm;
    for (double v : values) {
      char want[64], got[64];
      snprintf(want, sizeof want, u.format, v);
      FormatUnitValue(v, got, sizeof got);
      ASSERT_STREQ(got, want) << u.perMm << " " << v;
    }
    for (size_t capacity = 1; capacity < 16; capacity++) {
      char want[16], got[16];
      memset(got, 'x', sizeof got);
      snprintf(want, capacity, u.format, -1234.56789);
      FormatUnitValue(-1234.56789, got, capacity);
      ASSERT_STREQ(got, want) << u.perMm << " capacity " << capacity;
    }
  }
}
