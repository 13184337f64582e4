// The version dialog's texts; see version_dialog.h.
#include "app/version_dialog.h"

#include <cstdio>
#include <cstring>

const char kProductText[] = "PAXLOM2000 Standard";

const char *GetWheelTypeText(int32_t wheelMode) {
  if (wheelMode == 1) return "(Wheel Type/98)";
  if (wheelMode == 2) return "(Wheel Type/NT)";
  return nullptr;
}

void FormatThousands(long long value, char *out, size_t capacity) {
  if (!capacity) return;
  char digits[32];
  unsigned long long magnitude = value < 0 ? 0ULL - (unsigned long long)value : (unsigned long long)value;
  int n = snprintf(digits, sizeof digits, "%llu", magnitude);
  char text[48];
  size_t o = 0;
  if (value < 0) text[o++] = '-';
  for (int i = 0; i < n; i++) {
    if (i > 0 && (n - i) % 3 == 0) text[o++] = ',';
    text[o++] = digits[i];
  }
  text[o] = 0;
  snprintf(out, capacity, "%s", text);
}

void FormatWorkSizeKb(unsigned bytes, char *out, size_t capacity) {
  if (bytes == 0) {
    snprintf(out, capacity, "%s", "undefined ");
    return;
  }
  FormatThousands((long long)(bytes >> 10), out, capacity);
}

void FormatOsLine(const char *osName, char *out, size_t capacity) { snprintf(out, capacity, "OS: Windows %s", osName); }
