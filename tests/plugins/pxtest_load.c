/* Test load plug-in: reads ".PXW" work models (pxw_format.h). Modes: 1 the
   loaded grid comes back with twice the nodes it was given (to be refused),
   2 PARAMETER refuses, 3 GETWORKSIZE gives a negative pitch (refused), 4 a
   height beyond any machine in the second node (refused), 5 line number 7
   into every node, as the interface lets it. With
   PX_INCOMPLETE it lacks LOADWORK and is no load plug-in. */
#include "px_test.h"
#include "pxw_format.h"

PX_API PX_ENTRY(PXLOADSUFFIX)(char list[10]) {
  PxLog("SUFFIX");
  PxText(list, 10, ".PXW");
}
PX_API PX_ENTRY(PXLOADINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = 1;
}
PX_API PX_ENTRY(PXLOADKIND)(int32_t *englishFlag, char text[50]) {
  PxLog("KIND");
  PxText(text, 50, *englishFlag ? "Test work" : "テストワーク");
}
PX_API PX_ENTRY(PXLOADPARAMETER)(int32_t *ok) {
  PxLog("PARAMETER");
  *ok = gPxMode == 2 ? 0 : 1;
}
PX_API PX_ENTRY(PXLOADSTARTPOINT)(int32_t *given, double point[3]) {
  PxLog("STARTPOINT");
  *given = 2;
  point[0] = 1.0, point[1] = 2.0, point[2] = 30.0;
}
PX_API PX_ENTRY(PXLOADGETWORKSIZE)(const char *path, double max[3], double origin[3], double *pitch) {
  struct PxwHead h;
  FILE *f = PxOpen(path, "r");
  PxLog("GETWORKSIZE");
  if (!f || !ReadPxwHead(f, &h)) {
    *pitch = -1.0;
  } else {
    origin[0] = h.originX, origin[1] = h.originY, origin[2] = h.baseZ;
    max[0] = h.originX + (h.nx - 1) * h.pitch, max[1] = h.originY + (h.ny - 1) * h.pitch, max[2] = h.topZ;
    *pitch = gPxMode == 3 ? -1.0 : h.pitch;
  }
  if (f) fclose(f);
}
#ifndef PX_INCOMPLETE
PX_API PX_ENTRY(PXLOADLOADWORK)(const char *path, double *pitch, int32_t *nx, int32_t *ny, float *heights,
                                uint8_t *attributes, int32_t *lineNumbers) {
  struct PxwHead h;
  FILE *f = PxOpen(path, "r");
  (void)pitch, (void)attributes;
  PxLog("LOADWORK");
  if (f && ReadPxwHead(f, &h) && h.nx == *nx && h.ny == *ny) {
    for (int i = 0; i < h.nx * h.ny; i++)
      if (fscanf(f, "%f", &heights[i]) != 1) break;
    for (int i = 0; gPxMode == 5 && i < h.nx * h.ny; i++) lineNumbers[i] = 7;
  }
  if (f) fclose(f);
  if (gPxMode == 1) *nx *= 2;
  if (gPxMode == 4) heights[1] = 1e20f;
}
#endif
PX_API PX_ENTRY(PXLOADFREE)(void) { PxLog("FREE"); }
