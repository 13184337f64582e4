/* The test single libraries, built once per kind: PX_NCCOM (pxnccom: a tool
   entry that finds nothing), PX_EDITOR (pxeditor: takes the editor program)
   or PX_SYNC (pxsync: accepts the machine named "E2E"). Mode 1 makes the
   INIT of pxnccom and pxsync refuse. */
#include "px_test.h"

#if defined(PX_NCCOM)
PX_API PX_ENTRY(PXNCCOMINIT)(int32_t *ok) {
  PxLog("INIT");
  *ok = gPxMode == 1 ? 0 : 1;
}
PX_API PX_ENTRY(PXNCCOMTOOL)(const char *text, int32_t *kind, float *diameter, float radii[2],
                             float *cornerCentreRadius, float *cornerCentreHeight, float *bottomAngle, float side[2],
                             float values[2], float *cuttingLength, char name[256], float *shift, int32_t *pen,
                             int32_t *status) {
  (void)text, (void)kind, (void)diameter, (void)radii, (void)cornerCentreRadius, (void)cornerCentreHeight;
  (void)bottomAngle, (void)side, (void)values, (void)cuttingLength, (void)name, (void)shift, (void)pen;
  PxLog("TOOL");
  *status = 0;
}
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
