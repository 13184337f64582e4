// Field functions and file/path functions shared by every reader. See
// text_fields.h for the rules; this file holds no state but gProgramDir.
#include "defs/text_fields.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/port.h"

char gProgramDir[260] = "";

namespace {
const char kNumberStart[] = "1234567890-.\n";

// Index of the first number-start character at or after position, or -1.
int FindNumberStart(const char *line, int position) {
  if (position < 0) return -1;
  for (int i = position; line[i]; i++)
    if (strchr(kNumberStart, line[i])) return i;
  return -1;
}

int FindChar(const char *line, int position, char c) {
  if (position < 0) return -1;
  for (int i = position; line[i]; i++)
    if (line[i] == c) return i;
  return -1;
}

// Ends of the line can be reached from any position the caller kept; a
// position past the terminator is pulled back to it.
int ClampPosition(const char *line, int position) {
  if (position < 0) return 0;
  int n = (int)strlen(line);
  return position > n ? n : position;
}

int CopyResult(const char *text, char *result, size_t capacity) {
  if (!result || capacity == 0) return 0;
  size_t n = strlen(text);
  if (n >= capacity) {
    result[0] = 0;
    return 0;
  }
  memcpy(result, text, n + 1);
  return 1;
}
}  // namespace

void SkipBlanksAndEquals(int *position, const char *line) {
  int i = ClampPosition(line, *position);
  while (line[i] == ' ' || line[i] == '=') i++;
  *position = i;
}

void SkipFieldSeparators(int *position, const char *line) {
  int i = ClampPosition(line, *position);
  for (;;) {
    unsigned char c = (unsigned char)line[i];
    if (c == ' ' || c == '\t' || c == '=')
      i++;
    else if (c == 0x81 && (unsigned char)line[i + 1] == 0x40)
      i += 2;
    else
      break;
  }
  *position = i;
}

void ReadDoubleField(int *position, const char *line, double *value) {
  int start = FindNumberStart(line, ClampPosition(line, *position));
  if (start < 0) {
    *value = 0;
    return;
  }
  *position = start;
  *value = atof(line + start);
}

void ReadFloatField(int *position, const char *line, float *value) {
  double v;
  ReadDoubleField(position, line, &v);
  *value = (float)v;
}

void ReadNextDoubleField(int *position, const char *line, double *value) {
  int comma = FindChar(line, ClampPosition(line, *position), ',');
  if (comma < 0) {
    *value = 0;
    return;
  }
  *position = comma;
  ReadDoubleField(position, line, value);
}

void ReadNextFloatField(int *position, const char *line, float *value) {
  double v;
  ReadNextDoubleField(position, line, &v);
  *value = (float)v;
}

void ReadSemicolonFloat(int *position, const char *line, float *value) {
  *value = 0;
  int from = ClampPosition(line, *position);
  int semicolon = FindChar(line, from, ';');
  if (semicolon < 0) return;
  int start = FindNumberStart(line, semicolon + 1);
  if (start < 0) return;
  for (int i = from; i < start; i++)
    if (line[i] == ',') return;
  *position = start;
  *value = (float)atof(line + start);
}

void ReadQuotedName(int *position, const char *line, char **name) {
  if (*name) {
    free(*name);
    *name = nullptr;
  }
  int i = ClampPosition(line, *position);
  int open = FindChar(line, i, '"');
  if (open >= 0) {
    int close = FindChar(line, open + 1, '"');
    if (close >= 0) {
      size_t n = (size_t)(close - open - 1);
      char *text = (char *)malloc(n + 1);
      if (text) {
        memcpy(text, line + open + 1, n);
        text[n] = 0;
      }
      *name = text;
      *position = close;
      return;
    }
    i = open + 1;
  }
  while (line[i] && line[i] != ' ' && line[i] != '\t') i++;
  *position = i;
}

const char *FindLastCharDbcs(const char *text, char c) {
  if (!text) return nullptr;
  const char *last = nullptr;
  for (const char *p = text; *p; p++) {
    if (IsLeadByte((unsigned char)*p)) {
      if (!p[1]) break;
      p++;
      continue;
    }
    if (*p == c) last = p;
  }
  return last;
}

int HasFolderPart(const char *name) { return FindLastCharDbcs(name, '\\') != nullptr; }

size_t WholeCharsLength(const char *text, size_t length, size_t limit) {
  if (length <= limit) return length;
  size_t n = 0;
  while (n < limit) {
    size_t step = IsLeadByte((unsigned char)text[n]) && n + 1 < length ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

int EndsWithBackslash(const char *text) {
  const char *slash = FindLastCharDbcs(text, '\\');
  return slash && !slash[1];
}

int HasSuffixNoCase(const char *name, const char *suffix) {
  size_t n = strlen(name), m = strlen(suffix);
  if (m > n) return 0;
  for (size_t i = 0; i < m; i++)
    if (toupper((unsigned char)name[n - m + i]) != toupper((unsigned char)suffix[i])) return 0;
  return 1;
}

int SameTextNoCaseDbcs(const char *a, const char *b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (IsLeadByte(x)) {
      // A trail byte is no letter: "ア" (0x83 0x41) is not "ヂ" (0x83 0x61).
      if (x != y) return 0;
      if (++i >= n) return 1;
      if (a[i] != b[i]) return 0;
      if (!a[i]) return 1;
      continue;
    }
    if (toupper(x) != toupper(y)) return 0;
    if (!x) return 1;
  }
  return 1;
}

int JoinPath(const char *directory, const char *name, char *result, size_t capacity) {
  if (!result || capacity == 0) return 0;
  if (!name) name = "";
  if (!directory || !*directory) return CopyResult(name, result, capacity);
  size_t d = strlen(directory), n = strlen(name);
  // A folder such as "工具表" ends in the trail byte 0x5C, which is no "\".
  int slash = EndsWithBackslash(directory) ? 0 : 1;
  if (d + (size_t)slash + n >= capacity) {
    result[0] = 0;
    return 0;
  }
  memmove(result, directory, d);
  if (slash) result[d] = '\\';
  memcpy(result + d + slash, name, n + 1);
  return 1;
}

int ResolveDataFilePath(const char *directory, const char *name, char *result, size_t capacity) {
  if (!result || capacity == 0 || !name) return 0;
  char full[256];
  if (HasFolderPart(name)) {
    if (!MakeFullPath(name, full, sizeof full)) {
      result[0] = 0;
      return 0;
    }
    return CopyResult(full, result, capacity);
  }
  char candidate[1024];
  if (JoinPath(directory, name, candidate, sizeof candidate)) {
    if (FILE *f = OpenFileStream(candidate, "r")) {
      fclose(f);
      return CopyResult(candidate, result, capacity);
    }
  }
  if (MakeFullPath(name, full, sizeof full)) {
    if (FILE *f = OpenFileStream(full, "r")) {
      fclose(f);
      return CopyResult(full, result, capacity);
    }
  }
  if (!JoinPath(gProgramDir, name, candidate, sizeof candidate)) {
    result[0] = 0;
    return 0;
  }
  return CopyResult(candidate, result, capacity);
}

const char *ChooseUnreadFileName(const char *name, const char *path) {
  if (!name || !name[0] || HasFolderPart(name)) return path;
  if (FILE *f = OpenFileStream(path, "r")) {
    fclose(f);
    return path;
  }
  return name;
}

int GetLongPath(const char *path, char *result, size_t capacity) {
  if (!path || !result) return 0;
  char listed[260];
  if (!FindListedName(path, listed, sizeof listed)) return 0;
  std::string remaining = path, tail;
  for (;;) {
    const char *slash = FindLastCharDbcs(remaining.c_str(), '\\');
    if (!slash) break;
    size_t cut = (size_t)(slash - remaining.c_str());
    if (!FindListedName(remaining.c_str(), listed, sizeof listed)) break;
    tail = tail.empty() ? std::string(listed) : std::string(listed) + "\\" + tail;
    remaining.erase(cut);
    if (!FindListedName(remaining.c_str(), listed, sizeof listed)) break;
  }
  std::string out = tail.empty() ? std::string(path) : remaining + "\\" + tail;
  if (out.size() >= capacity) return 0;
  memcpy(result, out.c_str(), out.size() + 1);
  return 1;
}

int FormatString(char *buffer, size_t capacity, const char *format, double value) {
  if (!buffer || capacity == 0) return 0;
  int n = snprintf(buffer, capacity, format, value);
  if (n < 0) {
    buffer[0] = 0;
    return 0;
  }
  return (size_t)n >= capacity ? (int)capacity - 1 : n;
}

FILE *OpenFileStream(const char *path, const char *mode) { return OpenStream(path, mode); }
