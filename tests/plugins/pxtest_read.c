/* Test read plug-in: path records from a text file of its own, one record
   per line: "line motion x y z feed [cx cy cz]" (motion 1000 + T is a tool
   change). Optional head lines: "TOOL kind diameter corner length" gives the
   tool, "START x y z" the start point. Suffixes ".PTH;.PT2".
   With PX_LONG_TEXTS, SUFFIX and KIND write texts longer than their buffers
   allow (the loader's guard must hold them). Mode 2: INIT refuses. */
#include <stdlib.h>

#include "px_test.h"

static FILE *gFile;
static int gHasTool, gHasStart;
static int32_t gToolKind;
static float gToolDiameter, gToolCorner, gToolLength;
static double gStart[3];

PX_API PX_ENTRY(PXREADSUFFIX)(char *list) {
  PxLog("SUFFIX");
#ifdef PX_LONG_TEXTS
  /* Eleven characters and the NUL, past the ten of the interface (the
     parameters of the overrunning entries are plain pointers). */
  strcpy(list, ".PTH;.PT2;X");
#else
  PxText(list, 10, ".PTH;.PT2");
#endif
}
PX_API PX_ENTRY(PXREADINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = gPxMode == 2 ? 0 : 1;
}
PX_API PX_ENTRY(PXREADKIND)(int32_t *englishFlag, char *text) {
  PxLog("KIND");
#ifdef PX_LONG_TEXTS
  (void)englishFlag;
  strcpy(text, "A path format whose name runs on past the fifty characters of its buffer");
#else
  PxText(text, 50, *englishFlag ? "Test paths" : "テストパス");
#endif
}
PX_API PX_ENTRY(PXREADPATHCOLOR)(int32_t *count, uint32_t colors[10]) {
  PxLog("PATHCOLOR");
  *count = 2;
  colors[0] = 0x0000FF;
  colors[1] = 0x00FF00;
}
PX_API PX_ENTRY(PXREADTOTALBLOCK)(const char *path, int32_t *total) {
  PxLog("TOTALBLOCK");
  FILE *f = PxOpen(path, "r");
  int c, lines = 0;
  while (f && (c = fgetc(f)) != EOF)
    if (c == '\n') lines++;
  if (f) fclose(f);
  *total = lines;
}
PX_API PX_ENTRY(PXREADOPEN)(const char *path) {
  char line[256];
  PxLog("OPEN");
  if (gFile) fclose(gFile);
  gFile = PxOpen(path, "r");
  gHasTool = gHasStart = 0;
  /* The head lines come first; the records start at the first other line. */
  while (gFile) {
    long at = ftell(gFile);
    if (!fgets(line, sizeof line, gFile)) break;
    if (sscanf(line, "TOOL %d %f %f %f", &gToolKind, &gToolDiameter, &gToolCorner, &gToolLength) == 4) {
      gHasTool = 1;
    } else if (sscanf(line, "START %lf %lf %lf", &gStart[0], &gStart[1], &gStart[2]) == 3) {
      gHasStart = 1;
    } else {
      fseek(gFile, at, SEEK_SET);
      break;
    }
  }
}
PX_API PX_ENTRY(PXREADTOOL)(int32_t *kind, float *diameter, float radii[2], float *cornerCentreRadius,
                            float *cornerCentreHeight, float *bottomAngle, float side[2], float values[2],
                            float *cuttingLength, char name[256], float *shift, int32_t *pen) {
  (void)cornerCentreRadius, (void)cornerCentreHeight, (void)bottomAngle, (void)side, (void)values, (void)shift;
  PxLog("TOOL");
  if (!gHasTool) {
    *kind = -1;
    return;
  }
  *kind = gToolKind;
  *diameter = gToolDiameter;
  radii[0] = gToolCorner;
  *cuttingLength = gToolLength;
  PxText(name, 256, "Plug-in tool");
  *pen = 3;
}
PX_API PX_ENTRY(PXREADSTARTPOINT)(double point[3]) {
  PxLog("STARTPOINT");
  if (!gHasStart) return;
  point[0] = gStart[0], point[1] = gStart[1], point[2] = gStart[2];
}
PX_API PX_ENTRY(PXREADPATH)(int32_t *line, int32_t *motion, int32_t *reserved, double target[3], double centre[3],
                            int32_t *plane, double *feed, int32_t *extra1, int32_t *extra2, int32_t *status) {
  char text[256];
  (void)reserved, (void)extra1, (void)extra2;
  PxLog("PATH");
  *status = 0;
  while (gFile && fgets(text, sizeof text, gFile)) {
    int n = sscanf(text, "%d %d %lf %lf %lf %lf %lf %lf %lf", line, motion, &target[0], &target[1], &target[2], feed,
                   &centre[0], &centre[1], &centre[2]);
    if (n < 6) continue;
    *plane = 17;
    *status = 1;
    return;
  }
}
PX_API PX_ENTRY(PXREADCLOSE)(void) {
  PxLog("CLOSE");
  if (gFile) fclose(gFile);
  gFile = NULL;
}
PX_API PX_ENTRY(PXREADFREE)(void) { PxLog("FREE"); }
