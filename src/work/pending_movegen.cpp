// Stand-in definition; see pending_movegen.h.
#include "work/pending_movegen.h"

int FindCellAboveInBox(const double[3], const double[3], double, double[2]) { return 0; }
