// Definitions of pending_grid.h ("CONTROL POINT" default (0, 0, 0)).
#include "nc/pending_grid.h"

double gControlPoint[3] = {0.0, 0.0, 0.0};
double gActiveWorkOffset[3] = {0.0, 0.0, 0.0};
