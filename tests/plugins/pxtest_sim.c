/* Test sim plug-in: its entries log their calls; the cutting itself is the
   run's business. Modes: 1 MENUITEM fills its whole buffer (49 characters),
   2 MENUITEM writes past its buffer, 3 INIT refuses, 4 MENUITEM writes 25
   double-byte characters (one byte more than the buffer holds); 10, 11 and
   12 for CUTWORK below; 13 GETWORK writes line number 7 into every node,
   as the interface lets it. */
#include <stdlib.h>

#include "px_test.h"

#ifdef PX_NEEDS_HELPER
/* A library of the shop's that the plug-in links against. */
__declspec(dllimport) int __cdecl PxTestHelperValue(void);
#endif

PX_API PX_ENTRY(PXSIMINIT)(int32_t *ok) {
  PxLog("INIT");
#ifdef PX_NEEDS_HELPER
  PxTestHelperValue();
#endif
  /* A program started by a test takes its mode from the environment. */
  const char *mode = getenv("PXTEST_SIM_MODE");
  if (mode) gPxMode = atoi(mode);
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
/* The work it is given: CUTWORK lowers the node nearest each cut's end to
   the end's Z (a cutter of one node). */
static float *gPxHeights;
static int32_t gPxNx, gPxNy;
static double gPxPitch, gPxOrigin[2];
static int32_t gPxCuts;

PX_API PX_ENTRY(PXSIMGETWORK)(double max[3], double origin[3], double *pitch, int32_t *nx, int32_t *ny,
                              float *heights, uint8_t *attributes, int32_t *lineNumbers, int32_t *ok) {
  (void)max, (void)attributes;
  PxLog("GETWORK");
  for (int32_t i = 0; gPxMode == 13 && i < *nx * *ny; i++) lineNumbers[i] = 7;
  gPxHeights = heights;
  gPxNx = *nx, gPxNy = *ny;
  gPxPitch = *pitch;
  gPxOrigin[0] = origin[0], gPxOrigin[1] = origin[1];
  gPxCuts = 0;
  *ok = 1;
}
#ifdef PX_TOOLS
/* Logs "GETTOOL" with the diameter of each tool it is told of. */
PX_API PX_ENTRY(PXSIMGETTOOL)(int32_t *kind, float *diameter, float radii[2], float *cornerCentreRadius,
                              float *cornerCentreHeight, float *bottomAngle, float side[2], float values[2],
                              float *cuttingLength) {
  char entry[32];
  (void)kind, (void)radii, (void)cornerCentreRadius, (void)cornerCentreHeight, (void)bottomAngle, (void)side;
  (void)values, (void)cuttingLength;
  snprintf(entry, sizeof entry, "GETTOOL%g", *diameter);
  PxLog(entry);
}
#endif
PX_API PX_ENTRY(PXSIMSTART)(int32_t *ok) {
  PxLog("START");
  *ok = 1;
}
/* Logs "CUT" and the motion code. Modes 10 and 11: the second cut ends the
   run with status -5 and 0; mode 12: the second cut raises its node to 1e20,
   a height beyond any machine. */
PX_API PX_ENTRY(PXSIMCUTWORK)(int32_t *line, int32_t *motion, double start[3], double end[3], double centre[3],
                              int32_t *plane, double *feed, double result[8], int32_t *status) {
  (void)line, (void)start, (void)centre, (void)plane, (void)feed, (void)result;
  char entry[16];
  snprintf(entry, sizeof entry, "CUT%d", (int)*motion);
  PxLog(entry);
  gPxCuts++;
  if (gPxHeights && gPxPitch > 0) {
    int col = (int)((end[0] - gPxOrigin[0]) / gPxPitch + 0.5), row = (int)((end[1] - gPxOrigin[1]) / gPxPitch + 0.5);
    if (col >= 0 && col < gPxNx && row >= 0 && row < gPxNy && end[2] < gPxHeights[row * gPxNx + col])
      gPxHeights[row * gPxNx + col] = (float)end[2];
    if (col >= 0 && col < gPxNx && row >= 0 && row < gPxNy && gPxCuts == 2 && gPxMode == 12)
      gPxHeights[row * gPxNx + col] = 1e20f;
  }
  *status = gPxCuts == 2 && gPxMode == 10 ? -5 : gPxCuts == 2 && gPxMode == 11 ? 0 : 1;
}
PX_API PX_ENTRY(PXSIMEND)(void) { PxLog("END"); }
PX_API PX_ENTRY(PXSIMFREE)(void) { PxLog("FREE"); }
