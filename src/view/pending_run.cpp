// Stand-in definition; see pending_run.h.
#include "view/pending_run.h"

#include <cmath>

void EvalArcPoint3(const double centre[3], const double u[3], const double v[3], const double w[3], double r, double c,
                   double s, double h, double out[3]) {
  double d[3];
  for (int i = 0; i < 3; i++) d[i] = c * u[i] + s * v[i];
  double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len == 0.0) return;
  for (int i = 0; i < 3; i++) out[i] = centre[i] + r * d[i] / len + h * w[i];
}
