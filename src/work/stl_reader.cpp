// Reading STL files: the kind of a file and its facets one by one, text or
// binary; see stl_import.h. Every position a line or a file gives is checked
// against the data that is really there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "port/port.h"
#include "work/stl_import.h"

namespace {

uint32_t Swapped(uint32_t w) {
  return (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
}

// Size of the file; -1 when it cannot be told. Not by the stream: its
// position is a 32-bit long on Windows, and ftell fails from 2 GB on.
int64_t FileBytes(const char *path) {
  uint64_t size = 0;
  if (!GetFileSize64(path, &size) || size > (uint64_t)INT64_MAX) return -1;
  return (int64_t)size;
}

// Whole facet records after the header of a binary file of that size.
uint32_t RecordsIn(int64_t size) {
  return (uint32_t)std::min<int64_t>((size - STL_HEADER_BYTES) / STL_FACET_BYTES, UINT32_MAX);
}

int IsFinitePoint(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

int LowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// 1 when the text at p starts with the word, without regard to case.
int StartsWithWord(const char *p, const char *word) {
  for (; *word; p++, word++)
    if (!*p || LowerAscii((unsigned char)*p) != *word) return 0;
  return 1;
}

// "facet" in any case starting at one of the first 250 bytes.
int HasFacetWord(const unsigned char *head, size_t size) {
  for (size_t i = 0; i < 250 && i + 5 <= size; i++)
    if (StartsWithWord((const char *)head + i, "facet")) return 1;
  return 0;
}

// The line's keywords.
enum Keyword { KEY_NONE, KEY_FACET, KEY_OUTER, KEY_VERTEX, KEY_ENDLOOP, KEY_ENDSOLID };

// The keyword at the line's first character of "efsovEFSOV", and where
// that character is.
Keyword FindKeyword(const char *line, const char **at) {
  const char *p = line + strcspn(line, "efsovEFSOV");
  *at = p;
  if (!*p) return KEY_NONE;
  if (StartsWithWord(p, "facet")) return KEY_FACET;
  if (StartsWithWord(p, "outer")) return KEY_OUTER;
  if (StartsWithWord(p, "vertex")) return KEY_VERTEX;
  if (StartsWithWord(p, "endloop") || StartsWithWord(p, "end loop")) return KEY_ENDLOOP;
  if (StartsWithWord(p, "endsolid") || StartsWithWord(p, "end solid")) return KEY_ENDSOLID;
  return KEY_NONE;  // "endfacet" and the rest say nothing
}

// The three numbers of a "facet" or "vertex" line: the first at the first
// of "1234567890-.\n" after the six characters that follow the keyword's
// first letter, each next one at the first such character after the next
// blank or tab. A number the line does not hold is 0.
void ReadLineNumbers(const char *keyword, double out[3]) {
  const char *end = keyword + strlen(keyword);
  const char *p = end - keyword > 7 ? keyword + 7 : end;
  for (int i = 0; i < 3; i++) {
    out[i] = 0.0;
    if (i > 0) {
      p += strcspn(p, " \t");
      if (!*p) continue;
    }
    p += strcspn(p, "1234567890-.\n");
    if (*p) out[i] = strtod(p, nullptr);
  }
}

// One line of up to STL_LINE_CHARS characters; the rest of a longer line is
// passed over. 0 at the end of the file.
int ReadTextLine(StlReader *r, char line[STL_LINE_CHARS + 1]) {
  if (!fgets(line, STL_LINE_CHARS + 1, r->file)) return 0;
  size_t n = strlen(line);
  r->bytesRead += n;
  if (n == STL_LINE_CHARS && line[n - 1] != '\n') {
    int c;
    while ((c = fgetc(r->file)) != EOF && c != '\n') r->bytesRead++;
    if (c == '\n') r->bytesRead++;
  }
  return 1;
}

int ReadTextFacet(StlReader *r, StlFacet *facet) {
  char line[STL_LINE_CHARS + 1];
  StlFacet &f = r->pending;
  while (ReadTextLine(r, line)) {
    const char *at;
    switch (FindKeyword(line, &at)) {
      case KEY_FACET:
        ReadLineNumbers(at, f.normal);
        r->vertexCount = 0;
        r->inFacet = 1;
        break;
      case KEY_OUTER:
        r->vertexCount = 0;
        r->inFacet = 1;
        break;
      case KEY_VERTEX:
        r->inFacet = 1;
        // Only the first three vertices of a loop count.
        if (r->vertexCount < 3) ReadLineNumbers(at, f.vertex[r->vertexCount]);
        if (r->vertexCount < 3) r->vertexCount++;
        break;
      case KEY_ENDLOOP: {
        int complete = r->vertexCount == 3;
        r->vertexCount = 0;
        r->inFacet = 0;
        if (complete && IsFinitePoint(f.vertex[0]) && IsFinitePoint(f.vertex[1]) && IsFinitePoint(f.vertex[2])) {
          *facet = f;
          return 1;
        }
        break;
      }
      case KEY_ENDSOLID:
        return 0;
      case KEY_NONE:
        break;
    }
  }
  // The end of the file in the middle of a facet: the file was cut short.
  if (r->inFacet) r->cutShort = 1;
  return 0;
}

int ReadBinaryFacet(StlReader *r, StlFacet *facet) {
  while (r->facetsLeft > 0) {
    unsigned char record[STL_FACET_BYTES];
    if (fread(record, 1, sizeof record, r->file) != sizeof record) {
      r->facetsLeft = 0;
      return 0;
    }
    r->facetsLeft--;
    r->bytesRead += sizeof record;
    uint32_t words[12];
    memcpy(words, record, sizeof words);
    if (r->kind == STL_KIND_BINARY_MOTOROLA) SwapBytes32(words, 12);
    float values[12];
    memcpy(values, words, sizeof values);
    for (int i = 0; i < 3; i++) {
      facet->normal[i] = values[i];
      for (int v = 0; v < 3; v++) facet->vertex[v][i] = values[3 + 3 * v + i];
    }
    if (IsFinitePoint(facet->vertex[0]) && IsFinitePoint(facet->vertex[1]) && IsFinitePoint(facet->vertex[2]))
      return 1;
  }
  return 0;
}

}  // namespace

void SwapBytes32(uint32_t *words, int32_t count) {
  for (int32_t i = 0; i < count; i++) words[i] = Swapped(words[i]);
}

int32_t DetectStlKind(const char *path) {
  FILE *f = OpenStream(path, "rb");
  if (!f) return STL_KIND_NONE;
  int64_t size = FileBytes(path);
  unsigned char head[256];
  size_t got = size > 0 ? fread(head, 1, sizeof head, f) : 0;
  fclose(f);
  if (got == 0) return STL_KIND_NONE;
  // A file too short for a binary header has no count to test.
  int counted = size >= STL_HEADER_BYTES && got >= (size_t)STL_HEADER_BYTES;
  uint32_t count = 0, records = 0;
  if (counted) {
    memcpy(&count, head + 80, sizeof count);
    records = RecordsIn(size);
    if (records == count) return STL_KIND_BINARY_INTEL;
    if (records == Swapped(count)) return STL_KIND_BINARY_MOTOROLA;
  }
  if (HasFacetWord(head, got)) return STL_KIND_TEXT;
  if (counted && count > 0 && records >= count) return STL_KIND_BINARY_INTEL;
  return STL_KIND_NONE;
}

int OpenStlReader(StlReader *reader, int32_t kind, const char *path) {
  memset(reader, 0, sizeof *reader);
  reader->kind = kind;
  // Text is read in binary mode as well: a line ends at "\n" either way.
  reader->file = OpenStream(path, "rb");
  if (!reader->file) return 0;
  int64_t size = FileBytes(path);
  reader->fileBytes = size > 0 ? (uint64_t)size : 0;
  if (kind == STL_KIND_TEXT) return 1;
  unsigned char header[STL_HEADER_BYTES];
  if (size < STL_HEADER_BYTES || fread(header, 1, sizeof header, reader->file) != sizeof header) return 1;
  uint32_t count;
  memcpy(&count, header + 80, sizeof count);
  if (kind == STL_KIND_BINARY_MOTOROLA) count = Swapped(count);
  // The records the file really holds, whatever the count says.
  uint32_t records = RecordsIn(size);
  reader->facetsLeft = count < records ? count : records;
  reader->bytesRead = STL_HEADER_BYTES;
  return 1;
}

int ReadStlFacet(StlReader *reader, StlFacet *facet) {
  if (!reader->file) return 0;
  return reader->kind == STL_KIND_TEXT ? ReadTextFacet(reader, facet) : ReadBinaryFacet(reader, facet);
}

void CloseStlReader(StlReader *reader) {
  if (reader->file) fclose(reader->file);
  reader->file = nullptr;
}
