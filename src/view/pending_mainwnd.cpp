// Stand-in definitions; see pending_mainwnd.h.
#include "view/pending_mainwnd.h"

int32_t gPointCount = 0;
float (*gPointXyz)[3] = nullptr;
uint8_t *gPointPenDown = nullptr;
