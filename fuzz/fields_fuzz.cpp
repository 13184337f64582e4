// Definition-file field functions on arbitrary lines, from every position.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "defs/text_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string line(reinterpret_cast<const char *>(data), size);
  const char *text = line.c_str();  // stops at an embedded NUL, as a line read would
  int n = (int)strlen(text);
  for (int start = 0; start <= n + 1; start++) {
    int pos = start;
    float f;
    double d;
    char *name = nullptr;
    SkipFieldSeparators(&pos, text);
    ReadFloatField(&pos, text, &f);
    ReadNextDoubleField(&pos, text, &d);
    ReadSemicolonFloat(&pos, text, &f);
    ReadQuotedName(&pos, text, &name);
    free(name);
    pos = start;
    SkipBlanksAndEquals(&pos, text);
    ReadNextFloatField(&pos, text, &f);
  }
  FindLastCharDbcs(text, '\\');
  char out[64];
  JoinPath(text, text, out, sizeof out);
  return 0;
}
