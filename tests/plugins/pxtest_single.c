/* The test single libraries, built once per kind: PX_NCCOM (pxnccom: a tool
   entry that finds nothing; with PX_NCCOM_TOOLS the tools of comments and of
   the file's first line, below), PX_EDITOR (pxeditor: takes the editor
   program) or PX_SYNC (pxsync: accepts the machine named "E2E"). Mode 1 makes
   the INIT of pxnccom and pxsync refuse. */
#include "px_test.h"

#if defined(PX_NCCOM)
#include <stdlib.h>

PX_API PX_ENTRY(PXNCCOMINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = gPxMode == 1 ? 0 : 1;
}

#if defined(PX_NCCOM_TOOLS)
/* "(TOOL D6 R3 L40)": a T-THROW cutter of diameter D and corner R (so a
   ball, a flat or a bull-nose), and with L a plain length; "ONCE" in it makes
   the status 2. PxNumberAfter gives the number after the key, or 0 and
   found 0 when the key is not there. */
static float PxNumberAfter(const char *text, const char *key, int *found) {
  const char *at = strstr(text, key);
  *found = at != 0;
  return at ? (float)strtod(at + strlen(key), 0) : 0.0f;
}
static void PxCommentTool(const char *text, int32_t *kind, float *diameter, float radii[2], float *cuttingLength,
                          char name[256], int32_t *pen, int32_t *status) {
  const char *tool = strstr(text, "(TOOL ");
  int found;
  *status = 0;
  if (!tool) return;
  *diameter = PxNumberAfter(tool, " D", &found);
  if (!found) return;
  radii[0] = PxNumberAfter(tool, " R", &found);
  radii[1] = 0;
  *kind = 7;
  *cuttingLength = 20;
  *pen = 2;
  PxText(name, 256, "Comment tool");
  *status = strstr(tool, "ONCE") ? 2 : 1;
}
#endif

PX_API PX_ENTRY(PXNCCOMTOOL)(const char *text, int32_t *kind, float *diameter, float radii[2],
                             float *cornerCentreRadius, float *cornerCentreHeight, float *bottomAngle, float side[2],
                             float values[2], float *cuttingLength, char name[256], float *shift, int32_t *pen,
                             int32_t *status) {
  (void)text, (void)kind, (void)diameter, (void)radii, (void)cornerCentreRadius, (void)cornerCentreHeight;
  (void)bottomAngle, (void)side, (void)values, (void)cuttingLength, (void)name, (void)shift, (void)pen;
  PxLog("TOOL");
  *status = 0;
#if defined(PX_NCCOM_TOOLS)
  PxCommentTool(text, kind, diameter, radii, cuttingLength, name, pen, status);
#endif
}

#if defined(PX_NCCOM_TOOLS)
PX_API PX_ENTRY(PXNCCOMTOOLLEN)(const char *text, int32_t *kind, float *length, float *neckLength,
                                float *taperLength, float values[3], int32_t *status) {
  const char *tool = strstr(text, "(TOOL ");
  int found = 0;
  (void)neckLength, (void)taperLength, (void)values;
  PxLog("TOOLLEN");
  *status = 0;
  if (tool) *length = PxNumberAfter(tool, " L", &found);
  if (!found) return;
  *kind = 1;
  *status = 1;
}
/* The file's tool stands in its first line, written as a comment's. */
PX_API PX_ENTRY(PXNCCOMTOOLF)(const char *path, int32_t *kind, float *diameter, float radii[2],
                              float *cornerCentreRadius, float *cornerCentreHeight, float *bottomAngle, float side[2],
                              float values[2], float *cuttingLength, char name[256], float *shift, int32_t *pen,
                              int32_t *status) {
  char line[256] = "";
  FILE *f = PxOpen(path, "r");
  (void)cornerCentreRadius, (void)cornerCentreHeight, (void)bottomAngle, (void)side, (void)values, (void)shift;
  PxLog("TOOLF");
  *status = 0;
  if (!f) return;
  if (!fgets(line, sizeof line, f)) line[0] = 0;
  fclose(f);
  PxCommentTool(line, kind, diameter, radii, cuttingLength, name, pen, status);
}
#endif
PX_API PX_ENTRY(PXNCCOMFREE)(void) { PxLog("FREE"); }
#elif defined(PX_EDITOR)
PX_API PX_ENTRY(PXEDITOREXECPROGRAM)(const char *program) {
  (void)program;
  PxLog("EXECPROGRAM");
}
PX_API PX_ENTRY(PXEDITORFINDWINDOW)(const char *ncPath, int32_t *linked) {
  (void)ncPath;
  PxLog("FINDWINDOW");
  *linked = 1;
}
#elif defined(PX_SYNC)
PX_API PX_ENTRY(PXSYNCINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = gPxMode == 1 ? 0 : 1;
}
PX_API PX_ENTRY(PXSYNCGETNAME)(const char *machineName, int32_t *accepted) {
  PxLog("GETNAME");
  *accepted = strcmp(machineName, "E2E") == 0;
}
PX_API PX_ENTRY(PXSYNCGET)(float *dGeom, float *dWear, float *hGeom, float *hWear, float *workOffsets,
                           int32_t *store) {
  (void)dGeom, (void)dWear, (void)hGeom, (void)hWear, (void)workOffsets, (void)store;
  PxLog("GET");
}
PX_API PX_ENTRY(PXSYNCFREE)(void) { PxLog("FREE"); }
#endif
