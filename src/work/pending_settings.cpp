#include "work/pending_settings.h"

double gWorkBoxMin[3] = {0.0, 0.0, 0.0};
double gWorkBoxMax[3] = {100.0, 100.0, 30.0};
double gWorkPitch = 1.0;
double gControlPoint[3] = {0.0, 0.0, 0.0};
