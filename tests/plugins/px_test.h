/* Shared pieces of the test plug-ins: how an entry is exported (plain name,
   or with PX_UNDERSCORE the leading-underscore name), the log of the entries
   called in this copy of the library, and the behaviour mode a test sets.
   Test artefacts only: these libraries are never shipped. */
#ifndef PAXLOM_TESTS_PLUGINS_PX_TEST_H
#define PAXLOM_TESTS_PLUGINS_PX_TEST_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#define PX_API __declspec(dllexport) void __cdecl
#else
#define PX_API __attribute__((visibility("default"))) void
#endif

#ifdef PX_UNDERSCORE
#define PX_ENTRY(name) _##name
#else
#define PX_ENTRY(name) name
#endif

static char gPxLog[4096];
static int32_t gPxMode;

/* Appends the entry's name to this copy's log. */
static inline void PxLog(const char *entry) {
  size_t n = strlen(gPxLog);
  snprintf(gPxLog + n, sizeof gPxLog - n, "%s%s", n ? " " : "", entry);
}

/* Test-only entries, found by their own names: the log so far, and the mode
   that selects a behaviour (0 the ordinary one). */
PX_API PxTestLog(char *out, int32_t size) {
  if (size > 0) snprintf(out, (size_t)size, "%s", gPxLog);
}
PX_API PxTestSetMode(int32_t mode) { gPxMode = mode; }

/* Opens a file by the program's path; the native build's program paths
   have "\\" separators, which the C library there does not take. */
static inline FILE *PxOpen(const char *path, const char *mode) {
#ifdef _WIN32
  return fopen(path, mode);
#else
  char host[1024];
  snprintf(host, sizeof host, "%s", path);
  for (char *p = host; *p; p++)
    if (*p == '\\') *p = '/';
  return fopen(host, mode);
#endif
}

/* Copies a text into a plug-in text buffer the way a careful plug-in does. */
static inline void PxText(char *out, size_t size, const char *text) { snprintf(out, size, "%s", text); }

#endif
