/* Test sim plug-in: its entries log their calls; the cutting itself is the
   run's business. Modes: 1 MENUITEM fills its whole buffer (49 characters),
   2 MENUITEM writes past its buffer, 3 INIT refuses, 4 MENUITEM writes 25
   double-byte characters (one byte more than the buffer holds). */
#include "px_test.h"

PX_API PX_ENTRY(PXSIMINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = gPxMode == 3 ? 0 : 1;
}
PX_API PX_ENTRY(PXSIMMENUITEM)(int32_t *englishFlag, char *text) {
  PxLog("MENUITEM");
  if (gPxMode == 1)
    PxText(text, 50, "A simulation whose menu text fills its whole buff");
  else if (gPxMode == 2)
    strcpy(text, "A simulation whose menu text runs on past the fifty characters of its buffer");
  else if (gPxMode == 4)
    strcpy(text, "テテテテテテテテテテテテテテテテテテテテテテテテテ");
  else
    PxText(text, 50, *englishFlag ? "Test simulation" : "テストシミュレーション");
}
PX_API PX_ENTRY(PXSIMPARAMETER)(int32_t *ok) {
  PxLog("PARAMETER");
  *ok = 1;
}
PX_API PX_ENTRY(PXSIMPATHTYPE)(int32_t *arc, int32_t *anyPlane, int32_t *helix) {
  PxLog("PATHTYPE");
  *arc = 1, *anyPlane = 0, *helix = 0;
}
PX_API PX_ENTRY(PXSIMGETWORK)(double max[3], double origin[3], double *pitch, int32_t *nx, int32_t *ny,
                              float *heights, uint8_t *attributes, int32_t *lineNumbers, int32_t *ok) {
  (void)max, (void)origin, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes, (void)lineNumbers;
  PxLog("GETWORK");
  *ok = 1;
}
PX_API PX_ENTRY(PXSIMSTART)(int32_t *ok) {
  PxLog("START");
  *ok = 1;
}
PX_API PX_ENTRY(PXSIMCUTWORK)(double start[3], double end[3], double centre[3], int32_t *motion, int32_t *ok) {
  (void)start, (void)end, (void)centre, (void)motion;
  PxLog("CUTWORK");
  *ok = 1;
}
PX_API PX_ENTRY(PXSIMEND)(void) { PxLog("END"); }
PX_API PX_ENTRY(PXSIMFREE)(void) { PxLog("FREE"); }
