// Stand-ins of pending_cut.h: they leave the work as it is.
#include "work/pending_cut.h"

void CutRadiusMillMove(float *, uint8_t *, int32_t *, int, int, int, int, double, double, int, int, int, double,
                       double) {}
void ScribeMove(float *, uint8_t *, int32_t *, int, int) {}
