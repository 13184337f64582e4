// The version dialog's texts; see version_dialog.h.
#include "app/version_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/dialog_fields.h"

const char kProductText[] = "PAXLOM2000 Standard";

const char *GetWheelTypeText(int32_t wheelMode) {
  if (wheelMode == 1) return "(Wheel Type/98)";
  if (wheelMode == 2) return "(Wheel Type/NT)";
  return nullptr;
}

void FormatKbCount(long value, char *out, size_t capacity) {
  char digits[24];
  snprintf(digits, sizeof digits, "%ld", value);
  InsertThousandsSeparators(digits);
  snprintf(out, capacity, "%s", digits);
}

void FormatWorkSizeKb(unsigned bytes, char *out, size_t capacity) {
  if (bytes == 0) {
    snprintf(out, capacity, "%s", "undefined ");
    return;
  }
  FormatKbCount((long)(bytes >> 10), out, capacity);
}

void FormatOsLine(const char *osName, char *out, size_t capacity) { snprintf(out, capacity, "OS: Windows %s", osName); }
