/* Test mod plug-in: lowers every node by 1 mm and paints it. Modes: 1 keeps
   every second node in X and Y at twice the pitch (half the counts), 2 hands
   back more nodes than the work holds (to be refused, after it has already
   written its result into the buffers), 3 PARAMETER refuses, 4 it refuses in
   MODWORK (status 0) without changing anything, 5 leaves a node that is no
   number after its edit (to be refused), 6 writes line number 7 into every
   node as well, as the interface lets it. Built with PX_BASIC it also
   asks for the basic model. */
#include <math.h>

#include "px_test.h"

PX_API PX_ENTRY(PXMODINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = 1;
}
PX_API PX_ENTRY(PXMODMENUITEM)(int32_t *englishFlag, char text[50]) {
  PxLog("MENUITEM");
  PxText(text, 50, *englishFlag ? "Test lowering" : "テスト下げ");
}
PX_API PX_ENTRY(PXMODPARAMETER)(int32_t *ok) {
  PxLog("PARAMETER");
  *ok = gPxMode == 3 ? 0 : 1;
}
#ifdef PX_BASIC
PX_API PX_ENTRY(PXMODGETBASICMODEL)(float *basic) { PxLog(basic ? "BASIC" : "NOBASIC"); }
#endif
PX_API PX_ENTRY(PXMODMODWORK)(double max[3], double origin[3], double *pitch, int32_t *nx, int32_t *ny,
                              float *heights, uint8_t *attributes, int32_t *lineNumbers, int32_t *ok) {
  (void)max, (void)origin;
  PxLog("MODWORK");
  if (gPxMode == 4) {
    *ok = 0;
    return;
  }
  if (gPxMode == 1) {
    int32_t hx = (*nx + 1) / 2, hy = (*ny + 1) / 2;
    for (int32_t r = 0; r < hy; r++)
      for (int32_t c = 0; c < hx; c++) heights[r * hx + c] = heights[(2 * r) * *nx + 2 * c];
    *nx = hx;
    *ny = hy;
    *pitch *= 2;
    *ok = 1;
    return;
  }
  for (int32_t i = 0; i < *nx * *ny; i++) {
    heights[i] -= 1.0f;
    attributes[i] |= 1;
    if (gPxMode == 6) lineNumbers[i] = 7;
  }
  if (gPxMode == 2) *nx += 1000;
  if (gPxMode == 5) heights[2] = (float)NAN;
  *ok = 1;
}
PX_API PX_ENTRY(PXMODFREE)(void) { PxLog("FREE"); }
