/* A small read plug-in for the interface test, built twice: with plain entry
   names and (PX_UNDERSCORE) with the leading-underscore names. */
#include <stdint.h>
#include <string.h>

#define PX_EXPORT __declspec(dllexport) void __cdecl

#ifdef PX_UNDERSCORE
#define PX_ENTRY(name) _##name
#else
#define PX_ENTRY(name) name
#endif

PX_EXPORT PX_ENTRY(PXREADSUFFIX)(char list[10]) { strcpy(list, ".TAP;.CL"); }
PX_EXPORT PX_ENTRY(PXREADINIT)(int32_t *ok) { *ok = 1; }
PX_EXPORT PX_ENTRY(PXREADKIND)(int32_t *englishFlag, char text[50]) {
  strcpy(text, *englishFlag ? "Test paths" : "test");
}
PX_EXPORT PX_ENTRY(PXREADPATH)(int32_t *line, int32_t *motion, int32_t *reserved, double target[3],
                               double centre[3], int32_t *plane, double *feed, int32_t *extra1, int32_t *extra2,
                               int32_t *status) {
  (void)reserved;
  (void)extra1;
  (void)extra2;
  *line = 7;
  *motion = 2;
  target[0] = 1.5;
  target[1] = -2.5;
  target[2] = 3.0;
  centre[0] = centre[1] = centre[2] = 0.25;
  *plane = 17;
  *feed = 1200.0;
  *status = 1;
}
