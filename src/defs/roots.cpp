// Closed-form polynomial roots (degrees 1 to 4). See roots.h. The root order
// is part of the contract: the oval-tool profile takes the first real part
// that falls into its bracket.
#include "defs/roots.h"

#include <cmath>

namespace {
const double kEpsilon = 2.220446049250313e-16;

Complex MakeComplex(double re, double im) {
  Complex z = {re, im};
  return z;
}

// Real cube root that keeps the sign.
double SignedCubeRoot(double x) {
  double c = pow(fabs(x), 0.3333333333333333);
  return x < 0 ? -c : c;
}

// |x^4 + A x^3 + B x^2 + C x + D| by Horner.
double QuarticResidual(double x, double a, double b, double c, double d) {
  return fabs((((x + a) * x + b) * x + c) * x + d);
}

// Residual of the first root with an imaginary part of exactly 0; infinite
// when the set has no such root.
double RootSetResidual(const Complex roots[4], double a, double b, double c, double d) {
  for (int i = 0; i < 4; i++)
    if (roots[i].im == 0) return QuarticResidual(roots[i].re, a, b, c, d);
  return HUGE_VAL;
}

void FerrariRoots(Complex s, double y, double p, Complex t, double shift, Complex roots[4]) {
  double s2 = 2 * y - p;  // s squared, taken as the real number it is
  Complex w1 = ComplexSqrt(MakeComplex(s2 - 4 * (y + t.re), -4 * t.im));
  Complex w2 = ComplexSqrt(MakeComplex(s2 - 4 * (y - t.re), 4 * t.im));
  Complex ms = MakeComplex(-s.re, -s.im);
  Complex r[4] = {ComplexAdd(s, w1), ComplexSub(s, w1), ComplexAdd(ms, w2), ComplexSub(ms, w2)};
  for (int i = 0; i < 4; i++) roots[i] = MakeComplex(r[i].re / 2 + shift, r[i].im / 2);
}
}  // namespace

Complex ComplexAdd(Complex a, Complex b) { return MakeComplex(a.re + b.re, a.im + b.im); }

Complex ComplexSub(Complex a, Complex b) { return MakeComplex(a.re - b.re, a.im - b.im); }

double ComplexAbs(Complex z) { return sqrt(z.re * z.re + z.im * z.im); }

Complex ComplexSqrt(Complex z) {
  double m = ComplexAbs(z);
  // Rounding can put |z| a hair below |re z|; never take the root of a negative.
  double re = sqrt(fmax(0.0, (m + z.re) / 2));
  double im = sqrt(fmax(0.0, (m - z.re) / 2));
  return MakeComplex(re, z.im > 0 ? im : -im);
}

Complex ComplexSqrtOther(Complex z) {
  Complex w = ComplexSqrt(z);
  return MakeComplex(-w.re, -w.im);
}

double SolveLinear(double a1, double a0) { return a1 == 0 ? 0 : -a0 / a1; }

int SolveQuadratic(double a2, double a1, double a0, Complex roots[2]) {
  if (a2 == 0) {
    roots[0] = MakeComplex(SolveLinear(a1, a0), 0);
    return 1;
  }
  double b = a1 / a2, c = a0 / a2;
  double delta = b * b - 4 * c;
  if (delta >= 0) {
    double q = sqrt(delta);
    roots[0] = MakeComplex((q - b) / 2, 0);
    roots[1] = MakeComplex((-b - q) / 2, 0);
  } else {
    double q = sqrt(-delta) / 2;
    roots[0] = MakeComplex(-b / 2, q);
    roots[1] = MakeComplex(-b / 2, -q);
  }
  return 2;
}

int SolveCubic(double a3, double a2, double a1, double a0, Complex roots[3]) {
  if (a3 == 0) return SolveQuadratic(a2, a1, a0, roots);
  double a = a2 / a3, b = a1 / a3, c = a0 / a3;
  if (c == 0) {
    roots[0] = MakeComplex(0, 0);
    SolveQuadratic(1, a, b, roots + 1);
    return 3;
  }
  double q = (3 * b - a * a) * 0.1111111111111111;
  double rr = (2 * a * a * a - 9 * a * b + 27 * c) * 0.018518518518518517;
  double d = q * q * q + rr * rr;
  double third = a / 3;
  if (fabs(d) > kEpsilon && d >= 0) {
    double sd = sqrt(d);
    double s = SignedCubeRoot(sd - rr), t = SignedCubeRoot(-rr - sd);
    double re = -(s + t) / 2 - third, im = (s - t) * sqrt(3.0) / 2;
    roots[0] = MakeComplex(s + t - third, 0);
    roots[1] = MakeComplex(re, im);
    roots[2] = MakeComplex(re, -im);
  } else if (fabs(d) > kEpsilon) {
    double rho = sqrt(-q);
    // Rounding can push the cosine a hair past 1; acos would give NaN.
    double cosine = fmin(1.0, fmax(-1.0, -rr / sqrt(-q * q * q)));
    double phi = acos(cosine) / 3;
    roots[0] = MakeComplex(2 * rho * cos(phi) - third, 0);
    roots[1] = MakeComplex(-2 * rho * cos(phi + 1.0471975511965976) - third, 0);
    roots[2] = MakeComplex(-2 * rho * cos(phi - 1.0471975511965976) - third, 0);
  } else {
    double h = 2 * SignedCubeRoot(-rr);
    roots[0] = MakeComplex(h - third, 0);
    roots[1] = MakeComplex(-h / 2 - third, 0);
    roots[2] = roots[1];
  }
  return 3;
}

int SolveQuartic(double a4, double a3, double a2, double a1, double a0, Complex roots[4]) {
  if (a4 == 0) return SolveCubic(a3, a2, a1, a0, roots);
  double a = a3 / a4, b = a2 / a4, c = a1 / a4, d = a0 / a4;
  double p = b - 0.375 * a * a;
  double q = c + a * (0.125 * a * a - 0.5 * b);
  double r = d + a * (a * (0.0625 * b - 0.01171875 * a * a) - 0.25 * c);
  Complex resolvent[3];
  SolveCubic(1, -p / 2, -r, (4 * p * r - q * q) / 8, resolvent);
  double y = resolvent[0].re;
  double shift = -a / 4;
  Complex t = ComplexSqrt(MakeComplex(y * y - r, 0));
  FerrariRoots(ComplexSqrt(MakeComplex(2 * y - p, 0)), y, p, t, shift, roots);
  double first = RootSetResidual(roots, a, b, c, d);
  if (first <= kEpsilon) return 4;
  Complex other[4];
  FerrariRoots(ComplexSqrtOther(MakeComplex(2 * y - p, 0)), y, p, t, shift, other);
  double second = RootSetResidual(other, a, b, c, d);
  if (second <= kEpsilon || second < first)
    for (int i = 0; i < 4; i++) roots[i] = other[i];
  return 4;
}
