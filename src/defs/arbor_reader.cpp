// The arbor profile grammar and the arbor file reader. See arbor_reader.h.
// Called by the tool table reader; the change watch compares gArborFileTime.
#include "defs/arbor_reader.h"

#include <cstring>
#include <string>

#include "defs/line_reader.h"
#include "defs/text_fields.h"
#include "port/port.h"

namespace {
float FirstValue(int *position, const char *line) {
  float v;
  ReadFloatField(position, line, &v);
  return v;
}

float NextValue(int *position, const char *line) {
  float v;
  ReadNextFloatField(position, line, &v);
  return v;
}
}  // namespace

int MatchArborKey(const char *line, int position, int *keyEnd) {
  const char *at = line + position;
  if (StartsWithKey(at, "ARBOR3")) {
    *keyEnd = position + 6;
    return ARBOR_KIND_ARBOR3;
  }
  if (StartsWithKey(at, "ARBOR2")) {
    *keyEnd = position + 6;
    return ARBOR_KIND_ARBOR2;
  }
  if (StartsWithKey(at, "ARBOR")) {
    *keyEnd = position + 5;
    return ARBOR_KIND_ARBOR;
  }
  return -1;
}

void ReadArborProfile(const char *line, int position, int kind, ArborRecord *record) {
  int length = (int)strlen(line);
  int p = position > length ? length : position;
  record->kind = kind;
  if (kind == ARBOR_KIND_ARBOR3) {
    record->diameters[0] = FirstValue(&p, line);
    int i = 0;
    for (; i < ARBOR_MAX_STEPS; i++) {
      float l = NextValue(&p, line), code = NextValue(&p, line), d = NextValue(&p, line);
      if (l == 0 && d == 0) break;
      record->lengths[i] = l;
      record->stepCodes[i] = TruncateToInt(code);
      record->diameters[i + 1] = d;
    }
    record->stepCount = i;
    return;
  }
  float d = FirstValue(&p, line);
  int i = 0;
  for (; i < ARBOR_MAX_STEPS; i++) {
    if (i > 0) d = NextValue(&p, line);
    if (kind == ARBOR_KIND_ARBOR && d == 0) break;
    float l = NextValue(&p, line);
    record->diameters[i] = d;
    record->lengths[i] = l;
    if (kind == ARBOR_KIND_ARBOR2 && l == 0) {
      // A zero length ends the list only when the next diameter is 0 too;
      // otherwise that diameter starts the next pair.
      int q = p;
      float next = NextValue(&q, line);
      if (next == 0) break;
    }
  }
  // A first diameter of 0 leaves the old count.
  if (kind == ARBOR_KIND_ARBOR2 || i > 0) record->stepCount = i;
}

int ReadArborFile(char *name, size_t capacity, ArborRecord *record) {
  record->stepCount = 0;
  record->present = 0;
  for (int i = 0; i < ARBOR_MAX_STEPS; i++) record->diameters[i] = record->lengths[i] = 0;
  int isDefault = record == &gDefaultArbor;

  int nameFits = 1;
  if (!HasFolderPart(name)) {
    // A bare name lives beside the tool table.
    std::string full;
    if (const char *slash = FindLastCharDbcs(gToolTablePath, '\\'))
      full.assign(gToolTablePath, (size_t)(slash - gToolTablePath) + 1);
    full += name;
    if (full.size() < capacity)
      memcpy(name, full.c_str(), full.size() + 1);
    else
      nameFits = 0;
  }
  if (isDefault && (!nameFits || !GetFileWriteTime(name, &gArborFileTime))) gArborFileTime = 0;
  FILE *file = nameFits ? OpenDefinitionFile(name) : nullptr;
  if (!file) {
    if (isDefault) gArborFileStatus = -1;
    return 0;
  }
  if (isDefault) gArborFileStatus = 1;
  std::string line;
  while (ReadDefinitionLine(file, &line)) {
    if (line[0] == '#') continue;
    int keyEnd;
    int kind = MatchArborKey(line.c_str(), 0, &keyEnd);
    if (kind < 0) continue;
    record->present = 1;
    ReadArborProfile(line.c_str(), keyEnd + 1, kind, record);
    break;
  }
  fclose(file);
  return 1;
}
