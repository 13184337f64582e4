// Word readers and NC units; see nc_words.h. The number text of a word runs
// to the next letter, "(", comment ";" or line end and is copied into a
// bounded buffer before conversion, so a long word cannot overrun it.
#include "nc/nc_words.h"

#include <cstdlib>
#include <cstring>

#include "defs/controller.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/interpreter.h"
#include "port/port.h"

namespace {
const char kWordEnd[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz(\n";
enum { NUMBER_TEXT_SIZE = 80 };

// Index of the end of the word's number text (a word-end character, a
// double-byte character or the terminator).
int32_t FindWordEnd(const char *block, int32_t position) {
  const int semicolon = SemicolonStartsComment();
  int32_t i = position;
  while (block[i] && !strchr(kWordEnd, block[i]) && !(semicolon && block[i] == ';') &&
         !IsLeadByte((unsigned char)block[i]))
    i++;
  return i;
}

// Copies the number text (at most 79 characters), returns its end and
// whether it holds a decimal point.
int32_t CopyNumberText(const char *block, int32_t position, char text[NUMBER_TEXT_SIZE], int *hasPoint) {
  int32_t end = FindWordEnd(block, position);
  int32_t n = end - position;
  if (n > NUMBER_TEXT_SIZE - 1) n = NUMBER_TEXT_SIZE - 1;
  memcpy(text, block + position, (size_t)n);
  text[n] = 0;
  *hasPoint = strchr(text, '.') != nullptr;
  return end;
}

int32_t ReadScaled(int32_t position, const char *block, double divisor, double *out) {
  char text[NUMBER_TEXT_SIZE];
  int hasPoint;
  int32_t end = CopyNumberText(block, position, text, &hasPoint);
  double v = atof(text);
  *out = hasPoint ? v : v / divisor;
  return end;
}
}  // namespace

int32_t SemicolonStartsComment() { return gControllerDialect == DIALECT_HEIDENHAIN || gDialectSiemens; }

void ReadIntWord(int32_t *position, const char *block, int32_t *out) {
  *out = atoi(block + *position);
  int32_t end = FindWordEnd(block, *position);
  *position = (end == *position || !block[end]) ? (int32_t)strlen(block) : end;
}

void ReadRealWordMilli(int32_t *position, const char *block, double *out) {
  ReadScaled(*position, block, 1000.0, out);
}

void ReadRealWordMode(int32_t *position, const char *block, double *out) {
  ReadScaled(*position, block, gDecimalPointMode == 3 ? 1.0 : 1000.0, out);
}

void ReadRealWordDivided(int32_t *position, const char *block, int32_t divisor, double *out) {
  ReadScaled(*position, block, divisor ? (double)divisor : 1.0, out);
}

void ReadCoordinateWord(int32_t *position, const char *block, double *out) {
  *position = ReadScaled(*position, block, gDecimalPointMode == 3 ? 1.0 : (double)gUnitsPerMm, out);
}

void ReadPlainRealWord(int32_t *position, const char *block, double *out) {
  *position = ReadScaled(*position, block, 1.0, out);
}

int32_t NextCharPosition(const char *block, int32_t position) {
  const char next = block[position + 1];
  return IsLeadByte((unsigned char)block[position]) && next && next != '\n' ? position + 2 : position + 1;
}

void SkipComment(int32_t *position, const char *block) {
  const char *close = strchr(block + *position, ')');
  *position = close ? (int32_t)(close - block) + 1 : (int32_t)strlen(block);
}

const char *FindNextNonBlank(const char *p, char c) {
  if (!*p) return nullptr;
  p++;
  while (*p == ' ' || *p == '\t') p++;
  return *p == c ? p : nullptr;
}

int32_t FindToolByName(const char *name, int32_t length) {
  for (int32_t t = 1; t <= gMaxMagazine; t++) {
    if (!IsToolNumberInTable(t)) break;
    const ToolRecord &r = gToolRecords[t];
    if (!r.defined || !r.name || (int32_t)strlen(r.name) != length) continue;
    if (SameTextNoCaseDbcs(r.name, name, (size_t)length)) return t;
  }
  return 0;
}

int32_t ToNcUnits(double length) {
  double v = length * gUnitsPerMm;
  if (v == 0 || v != v) return 0;
  v = v > 0 ? v + 0.5 : v - 0.5;
  // Far beyond any machine's travel; keeps the conversion defined.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}
