// Whole-line reads and the small text helpers of the definition readers.
#include "defs/line_reader.h"

#include <climits>
#include <cmath>

#include "defs/text_fields.h"  // OpenFileStream

int ReadDefinitionLine(FILE *file, std::string *line) {
  for (;;) {
    line->clear();
    int c = getc(file);
    if (c == EOF) return 0;
    bool tooLong = false;
    while (c != EOF) {
      if (line->size() < DEFINITION_LINE_MAX)
        line->push_back((char)c);
      else
        tooLong = true;
      if (c == '\n') break;
      c = getc(file);
    }
    if (!tooLong) return 1;
  }
}

void SkipUtf8Mark(FILE *file) {
  if (!file) return;
  static const int kMark[3] = {0xEF, 0xBB, 0xBF};
  for (int i = 0; i < 3; i++)
    if (getc(file) != kMark[i]) {
      rewind(file);
      return;
    }
}

int StartsWithUtf16Mark(const char *text, size_t size) {
  if (size < 2) return 0;
  const unsigned char a = (unsigned char)text[0], b = (unsigned char)text[1];
  return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

FILE *OpenByteTextFile(const char *path) {
  FILE *file = OpenFileStream(path, "r");
  if (!file) return nullptr;
  char start[2];
  const size_t n = fread(start, 1, sizeof start, file);
  if (StartsWithUtf16Mark(start, n)) {
    fclose(file);
    return nullptr;
  }
  rewind(file);
  return file;
}

FILE *OpenDefinitionFile(const char *path) {
  FILE *file = OpenByteTextFile(path);
  SkipUtf8Mark(file);
  return file;
}

int StartsWithKey(const char *text, const char *key) {
  for (; *key; text++, key++) {
    unsigned char a = (unsigned char)*text, b = (unsigned char)*key;
    if (a >= 'a' && a <= 'z') a = (unsigned char)(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = (unsigned char)(b - 'a' + 'A');
    if (a != b) return 0;
  }
  return 1;
}

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= (double)INT_MAX) return INT_MAX;
  if (value <= (double)INT_MIN) return INT_MIN;
  return (int)value;
}
