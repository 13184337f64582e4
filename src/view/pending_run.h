// Stand-in for the arc point of the path drawing that the run's arc steps
// share, until the paths and overlays land.
#ifndef PAXLOM_VIEW_PENDING_RUN_H
#define PAXLOM_VIEW_PENDING_RUN_H

// d = c u + s v; out = centre + r d / |d| + h w (out unchanged when |d| is 0).
void EvalArcPoint3(const double centre[3], const double u[3], const double v[3], const double w[3], double r, double c,
                   double s, double h, double out[3]);

#endif
