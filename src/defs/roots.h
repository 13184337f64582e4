// Closed-form roots of polynomials of degree 1 to 4, as complex numbers in a
// fixed order, so that a caller can take the first root inside a bracket.
// Coefficients are given highest degree first. Used by the oval-tool profile
// of the current tool; it reports no errors and never iterates.
#ifndef PAXLOM_DEFS_ROOTS_H
#define PAXLOM_DEFS_ROOTS_H

struct Complex {
  double re;
  double im;
};

Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSub(Complex a, Complex b);
double ComplexAbs(Complex z);
// The root with the real part >= 0; its imaginary part is positive when
// im z > 0, else negative (also for im z = 0, which gives -0).
Complex ComplexSqrt(Complex z);
Complex ComplexSqrtOther(Complex z);

// -a0/a1, or 0 when a1 = 0.
double SolveLinear(double a1, double a0);
// Each writes its roots into `roots` and returns how many it wrote: one per
// degree, fewer when the leading coefficient is 0 (the degree falls by one;
// the entries past the count are left untouched and are no roots).
int SolveQuadratic(double a2, double a1, double a0, Complex roots[2]);
int SolveCubic(double a3, double a2, double a1, double a0, Complex roots[3]);
int SolveQuartic(double a4, double a3, double a2, double a1, double a0, Complex roots[4]);

#endif
