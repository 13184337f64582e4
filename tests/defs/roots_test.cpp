// Roots of small polynomials in the solver's fixed order.
#include "defs/roots.h"

#include <cmath>
#include <vector>

#include "test_support.h"

namespace {
struct RootCase {
  const char *what;
  std::vector<double> coefficients;  // highest degree first, 5 entries
  int count;
  std::vector<Complex> roots;
};

void ExpectRoots(const RootCase &c, const Complex *got, int n, double tolerance, bool realOnly = false) {
  SCOPED_TRACE(c.what);
  ASSERT_EQ(n, c.count);
  for (int i = 0; i < n; i++) {
    EXPECT_NEAR(got[i].re, c.roots[i].re, tolerance) << "root " << i;
    if (!realOnly) {
      EXPECT_NEAR(got[i].im, c.roots[i].im, tolerance) << "root " << i;
    }
  }
}
}  // namespace

TEST(Roots, QuadraticAndCubicInFixedOrder) {
  const RootCase cases[] = {
      {"x^2-3x+2", {0, 0, 1, -3, 2}, 2, {{2, 0}, {1, 0}}},
      {"x^2+1", {0, 0, 1, 0, 1}, 2, {{0, 1}, {0, -1}}},
      {"2x-4 (leading 0)", {0, 0, 0, 2, -4}, 1, {{2, 0}}},
      {"x^3-6x^2+11x-6", {0, 1, -6, 11, -6}, 3, {{3, 0}, {2, 0}, {1, 0}}},
      {"x^3-3x+2 double root", {0, 1, 0, -3, 2}, 3, {{-2, 0}, {1, 0}, {1, 0}}},
      {"x^3-3x-2 double root", {0, 1, 0, -3, -2}, 3, {{2, 0}, {-1, 0}, {-1, 0}}},
      // C = 0: the root 0 first, then the quadratic x^2 - 3x + 2.
      {"x^3-3x^2+2x", {0, 1, -3, 2, 0}, 3, {{0, 0}, {2, 0}, {1, 0}}},
      // One real root and a pair: x^3 - 1.
      {"x^3-1", {0, 1, 0, 0, -1}, 3, {{1, 0}, {-0.5, sqrt(3.0) / 2}, {-0.5, -sqrt(3.0) / 2}}},
      {"0x^3+x^2-3x+2 falls to the quadratic", {0, 0, 1, -3, 2}, 2, {{2, 0}, {1, 0}}},
  };
  for (const RootCase &c : cases) {
    Complex r[3];
    const std::vector<double> &k = c.coefficients;
    int n = k[1] == 0 ? SolveQuadratic(k[2], k[3], k[4], r) : SolveCubic(k[1], k[2], k[3], k[4], r);
    ExpectRoots(c, r, n, 1e-9);
  }
  // The three-real-root case is exact in its imaginary parts.
  Complex r[3];
  SolveCubic(1, -6, 11, -6, r);
  for (const Complex &z : r) EXPECT_EQ(z.im, 0.0);
}

TEST(Roots, QuarticRealParts) {
  const RootCase cases[] = {
      {"x^4-5x^2+4", {1, 0, -5, 0, 4}, 4, {{2, 0}, {1, 0}, {-1, 0}, {-2, 0}}},
      {"0x^4 falls to the cubic", {0, 1, -6, 11, -6}, 3, {{3, 0}, {2, 0}, {1, 0}}},
  };
  for (const RootCase &c : cases) {
    Complex r[4];
    const std::vector<double> &k = c.coefficients;
    int n = SolveQuartic(k[0], k[1], k[2], k[3], k[4], r);
    // The resolvent leaves y^2 - r a rounding error from 0, so the imaginary
    // parts may come out tiny instead of 0; only the real parts are promised.
    ExpectRoots(c, r, n, 1e-9, true);
  }
}

TEST(Roots, QuarticWithComplexPairsSatisfiesThePolynomial) {
  // (x^2 + 1)(x - 2)(x - 3): every returned root must be a root.
  Complex r[4];
  ASSERT_EQ(SolveQuartic(1, -5, 7, -5, 6, r), 4);
  int real = 0;
  for (const Complex &z : r) {
    // |p(z)| evaluated in complex arithmetic.
    double re = 1, im = 0;
    const double k[4] = {-5, 7, -5, 6};
    for (double c : k) {
      double nre = re * z.re - im * z.im + c, nim = re * z.im + im * z.re;
      re = nre;
      im = nim;
    }
    EXPECT_NEAR(std::hypot(re, im), 0, 1e-8) << z.re << " " << z.im;
    if (std::fabs(z.im) < 1e-9) real++;
  }
  EXPECT_EQ(real, 2);
}

TEST(Roots, ComplexSquareRootSigns) {
  struct {
    Complex z, w;
  } cases[] = {
      {{4, 0}, {2, 0}},   {{-4, 0}, {0, -2}},  // im z = 0 takes the negative branch
      {{0, 2}, {1, 1}},   {{0, -2}, {1, -1}},
      {{3, 4}, {2, 1}},
  };
  for (const auto &c : cases) {
    Complex w = ComplexSqrt(c.z);
    EXPECT_NEAR(w.re, c.w.re, 1e-12);
    EXPECT_NEAR(w.im, c.w.im, 1e-12);
    Complex o = ComplexSqrtOther(c.z);
    EXPECT_NEAR(o.re, -c.w.re, 1e-12);
    EXPECT_NEAR(o.im, -c.w.im, 1e-12);
  }
  EXPECT_EQ(ComplexAbs({3, 4}), 5.0);
  EXPECT_EQ(SolveLinear(0, 5), 0.0);
}
