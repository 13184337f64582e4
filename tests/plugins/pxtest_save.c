/* Test save plug-in: writes the work as a ".PXW" file (pxw_format.h). Modes:
   1 PARAMETER refuses, 2 it writes nothing, 3 it rewrites the counts and the
   pitch it is given (a save must leave the grid as it is), 4 writes the
   line numbers after the heights. */
#include "px_test.h"
#include "pxw_format.h"

PX_API PX_ENTRY(PXSAVESUFFIX)(char list[10]) {
  PxLog("SUFFIX");
  PxText(list, 10, ".PXW");
}
PX_API PX_ENTRY(PXSAVEINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = 1;
}
PX_API PX_ENTRY(PXSAVEKIND)(int32_t *englishFlag, char text[50]) {
  PxLog("KIND");
  PxText(text, 50, *englishFlag ? "Test work" : "テストワーク");
}
PX_API PX_ENTRY(PXSAVEPARAMETER)(int32_t *ok) {
  PxLog("PARAMETER");
  *ok = gPxMode == 1 ? 0 : 1;
}
PX_API PX_ENTRY(PXSAVEGETSAVELEVEL)(int32_t *level) {
  PxLog("GETSAVELEVEL");
  (void)level;
}
PX_API PX_ENTRY(PXSAVESAVEWORK)(const char *path, double max[3], double origin[3], double *pitch, int32_t *nx,
                                int32_t *ny, float *heights, uint8_t *attributes, int32_t *lineNumbers) {
  (void)attributes;
  PxLog("SAVEWORK");
  if (gPxMode == 2) return;
  FILE *f = PxOpen(path, "w");
  if (!f) return;
  fprintf(f, "PXW %d %d %.6f %.6f %.6f %.6f %.6f\n", (int)*nx, (int)*ny, *pitch, origin[0], origin[1], origin[2],
          max[2]);
  for (int i = 0; i < *nx * *ny; i++) fprintf(f, "%.4f\n", heights[i]);
  for (int i = 0; gPxMode == 4 && i < *nx * *ny; i++) fprintf(f, "%d\n", (int)lineNumbers[i]);
  fclose(f);
  if (gPxMode == 3) {
    *nx = 1;
    *ny = 1;
    *pitch = 99.0;
  }
}
PX_API PX_ENTRY(PXSAVEFREE)(void) { PxLog("FREE"); }
