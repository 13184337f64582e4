// printf's fixed-point format by integer arithmetic: exact ties, signs and
// carries worked out by hand, then a sweep against the C library's own
// formatting over many magnitudes (both builds).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "defs/fixed_format.h"

namespace {

std::string Fixed(double v, int decimals) {
  char out[400];
  char *end = AppendFixedPoint(out, v, decimals);
  return std::string(out, end);
}

TEST(FixedFormat, TiesSignsAndCarries) {
  struct Case {
    double v;
    int decimals;
    const char *text;
  } cases[] = {
      {0.0078125, 6, "0.007812"},   // 1/128: 7812.5 millionths, a tie to the even 7812
      {0.0234375, 6, "0.023438"},   // 3/128: 23437.5, to the even 23438
      {2.5, 1, "2.5"},              // exact
      {0.25, 1, "0.2"},             // 2.5 tenths: a tie to the even 2
      {0.75, 1, "0.8"},             // 7.5 tenths: to the even 8
      {-0.0, 6, "-0.000000"},       // the sign of a zero stays
      {-1e-7, 6, "-0.000000"},
      {1e-7, 6, "0.000000"},
      {0.9999996, 6, "1.000000"},   // carries into the whole part
      {-9.9999996, 6, "-10.000000"},
      {123456789.125, 3, "123456789.125"},
      {1e-300, 9, "0.000000000"},
      {3.0, 6, "3.000000"},
  };
  for (const Case &c : cases) EXPECT_EQ(Fixed(c.v, c.decimals), c.text) << c.v;
}

TEST(FixedFormat, OutsideItsRangeTheCLibraryFormats) {
  char out[64];
  EXPECT_EQ(FormatFixedPoint(1e300, 6, out, sizeof out), 0);
  EXPECT_EQ(FormatFixedPoint(NAN, 6, out, sizeof out), 0);
  EXPECT_EQ(FormatFixedPoint(1.5, 0, out, sizeof out), 0);
  EXPECT_EQ(FormatFixedPoint(1.5, 6, out, 16), 0);
  char expected[400];
  snprintf(expected, sizeof expected, "%f", 1e300);
  EXPECT_EQ(Fixed(1e300, 6), expected);
  snprintf(expected, sizeof expected, "%f", -INFINITY);
  EXPECT_EQ(Fixed(-INFINITY, 6), expected);
}

TEST(FixedFormat, SameAsTheCLibraryOverManyMagnitudes) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-40, 52), decimals(1, 9);
  char expected[400];
  for (int i = 0; i < 200000; i++) {
    double v = std::ldexp(mantissa(random), exponent(random));
    // Every few values a short binary fraction, where exact ties live.
    if (i % 4 == 0) v = std::ldexp(std::round(v * 4096.0), -12);
    int d = i % 3 == 0 ? 6 : decimals(random);
    snprintf(expected, sizeof expected, "%.*f", d, v);
    ASSERT_EQ(Fixed(v, d), expected) << v << " " << d;
  }
}

TEST(FixedFormat, Decimals) {
  struct Case {
    int32_t v;
    int minDigits;
    const char *text;
  } cases[] = {{7, 4, "0007"}, {12345, 4, "12345"}, {0, 2, "00"}, {-5, 4, "-005"}, {-2147483647 - 1, 1, "-2147483648"}};
  for (const Case &c : cases) {
    char out[16];
    char *end = AppendDecimal(out, c.v, c.minDigits);
    EXPECT_EQ(std::string(out, end), c.text);
  }
}

}  // namespace
