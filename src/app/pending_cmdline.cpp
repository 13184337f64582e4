// Stand-in definitions; see pending_cmdline.h.
#include "app/pending_cmdline.h"

#include <cctype>
#include <cstring>

#include "port/port.h"

void *gLoadPluginModules[3];
char gLoadPluginSuffixes[3][10];
void *gSavePluginModules[3];
char gSavePluginSuffixes[3][10];
int32_t gModPluginCount = 0;
int32_t gModPluginSlotByName[4];

int MatchPluginSuffix(const void *module, const char *name, const char *suffixList) {
  if (!module || !name || !suffixList) return 0;
  size_t nameLength = strlen(name);
  const char *p = suffixList;
  while (*p) {
    const char *end = strchr(p, ';');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (n > 0 && n <= nameLength) {
      const char *tail = name + nameLength - n;
      size_t i = 0;
      while (i < n && tolower((unsigned char)tail[i]) == tolower((unsigned char)p[i])) i++;
      if (i == n) return 1;
    }
    if (!end) break;
    p = end + 1;
  }
  return 0;
}

int32_t gPanelFontHeight = 0;
int32_t gSaveResult = 1;

