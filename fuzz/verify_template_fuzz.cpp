// Template lines of the verification report: every keyword form, cut
// anywhere, with any bytes around it.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "nc/data_check.h"
#include "nc/verify_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static FILE *sink = fopen("/dev/null", "w");
  if (!sink) return 0;
  ResetRunStatistics();
  const char *text = reinterpret_cast<const char *>(data);
  size_t at = 0;
  while (at < size) {
    const char *end = static_cast<const char *>(memchr(text + at, '\n', size - at));
    size_t length = end ? (size_t)(end - text) + 1 - at : size - at;
    WriteTemplateLine(sink, text + at, length);
    at += length;
  }
  return 0;
}
