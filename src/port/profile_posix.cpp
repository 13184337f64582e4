// Profile (INI) files in the native build: a small reader and writer that
// follow the rules of the Win32 profile calls (see port.h), so that the
// settings code behaves alike in both builds. The file is read again at every
// call; settings are read once at start, so no cache is kept.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "port/port.h"
#include "port/port_internal.h"

namespace {
std::string Trim(const std::string &s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) b++;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) e--;
  return s.substr(b, e - b);
}

// The file as lines without their line ends; false when it cannot be opened.
bool ReadLines(const char *path, std::vector<std::string> *lines) {
  if (!path) return false;
  FILE *f = OpenPlatformStream(path, "rb");
  if (!f) return false;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
  fclose(f);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line);
    start = end + 1;
  }
  return true;
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string &line, std::string *name) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return false;
  size_t close = t.find(']');
  *name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

// The key and value of a "key=value" line, or false (comments, blank lines,
// lines without "=").
bool EntryOf(const std::string &line, std::string *key, std::string *value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

struct Found {
  int sectionLine = -1;  // the "[section]" line
  int lastLine = -1;     // the section's last non-blank line
  int keyLine = -1;
  std::string value;
};

// Searches the first section of the name, as the Win32 calls do.
Found FindKey(const std::vector<std::string> &lines, const char *section, const char *key) {
  Found found;
  std::string name, k, v;
  for (int i = 0; i < (int)lines.size(); i++) {
    if (SectionOf(lines[i], &name)) {
      if (found.sectionLine >= 0) break;
      if (strcasecmp(name.c_str(), section) == 0) found.sectionLine = found.lastLine = i;
      continue;
    }
    if (found.sectionLine < 0) continue;
    if (!Trim(lines[i]).empty()) found.lastLine = i;
    if (found.keyLine < 0 && EntryOf(lines[i], &k, &v) && strcasecmp(k.c_str(), key) == 0) {
      found.keyLine = i;
      found.value = v;
    }
  }
  return found;
}

int CopyTruncated(const std::string &s, char *buffer, size_t capacity) {
  size_t n = s.size() < capacity - 1 ? s.size() : capacity - 1;
  memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return EndOnWholeCharacter(buffer);
}
}  // namespace

int ReadIniString(const char *section, const char *key, const char *fallback, char *buffer, size_t capacity,
                  const char *path) {
  if (!buffer || capacity == 0) return 0;
  std::vector<std::string> lines;
  if (section && key && ReadLines(path, &lines)) {
    Found found = FindKey(lines, section, key);
    if (found.keyLine >= 0) {
      std::string v = found.value;
      if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
      return CopyTruncated(v, buffer, capacity);
    }
  }
  std::string d = fallback ? fallback : "";
  while (!d.empty() && d.back() == ' ') d.pop_back();
  return CopyTruncated(d, buffer, capacity);
}

int ReadIniInt(const char *section, const char *key, int fallback, const char *path) {
  char text[32];
  if (ReadIniString(section, key, "", text, sizeof text, path) == 0) return fallback;
  return (int)strtol(text, nullptr, 10);
}

int WriteIniString(const char *section, const char *key, const char *value, const char *path) {
  if (!section || !key || !value || !path) return 0;
  std::vector<std::string> lines;
  ReadLines(path, &lines);  // a missing file is created
  std::string entry = std::string(key) + "=" + value;
  Found found = FindKey(lines, section, key);
  if (found.keyLine >= 0)
    lines[found.keyLine] = entry;
  else if (found.sectionLine >= 0)
    lines.insert(lines.begin() + found.lastLine + 1, entry);
  else {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
  }
  FILE *f = OpenPlatformStream(path, "wb");
  if (!f) return 0;
  bool ok = true;
  for (const std::string &line : lines) ok = ok && fprintf(f, "%s\r\n", line.c_str()) >= 0;
  return fclose(f) == 0 && ok ? 1 : 0;
}
