// The controller file's offset memories written back (see
// offset_writeback.h). The file is read whole and taken apart at its
// newlines, so lines of any length, carriage returns and odd bytes are
// copied exactly; a line is judged only by its start, as the reader judges
// it (FindMemoryEntry).
#include "defs/offset_writeback.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/line_reader.h"  // StartsWithKey, StartsWithUtf16Mark
#include "defs/settings.h"     // ShowReaderMessage
#include "defs/text_fields.h"
#include "port/port.h"

namespace {

enum SavedKind { SAVED_D, SAVED_H, SAVED_WORK };

void AppendFormat(std::string *out, const char *format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return;
  if ((size_t)n < sizeof small) {
    out->append(small, (size_t)n);
    return;
  }
  // Very large values print hundreds of digits.
  std::string big((size_t)n + 1, '\0');
  va_start(args, format);
  vsnprintf(&big[0], big.size(), format, args);
  va_end(args);
  out->append(big.c_str(), (size_t)n);
}

int ReadWholeFile(const char *path, std::string *text) {
  FILE *f = OpenStream(path, "rb");
  if (!f) return 0;
  char chunk[8192];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text->append(chunk, n);
  int ok = !ferror(f);
  fclose(f);
  return ok;
}

// Writes the whole text to target through a temporary beside it: 1 when
// target now holds it, 0 when target is as it was.
int SaveWholeFile(const char *target, const std::string &text) {
  FILE *f = OpenSaveStream(target, "wb");
  if (!f) return 0;
  if (!text.empty() && WriteStream(text.data(), 1, text.size(), f) != text.size()) {
    DiscardSaveStream(f);
    return 0;
  }
  return CloseSaveStream(f);
}

int IsEmptyToolEntry(const float *geom, const float *wear, int n) {
  return geom[n] == 0 && (gOffsetMemoryType == 1 || wear[n] == 0);
}

int IsEmptyWorkEntry(int n) { return gWorkOffsets[n][0] == 0 && gWorkOffsets[n][1] == 0 && gWorkOffsets[n][2] == 0; }

// One entry's line without its line end.
void FormatToolEntry(std::string *out, char letter, const float *geom, const float *wear, int n) {
  if (gOffsetMemoryType == 1)
    AppendFormat(out, "MEMORY %c%02d= %f", letter, n, (double)geom[n]);
  else
    AppendFormat(out, "MEMORY %c%02d= %f,%f", letter, n, (double)geom[n], (double)wear[n]);
}

// A work offset in the "G5" form (4-9 for entries 1-6) or as "WK" n.
void FormatWorkEntry(std::string *out, int n, int asG5) {
  const double *w = gWorkOffsets[n];
  if (asG5)
    AppendFormat(out, "MEMORY G5%d= (%f,%f,%f)", n + 3, w[0], w[1], w[2]);
  else
    AppendFormat(out, "MEMORY WK%d= (%f,%f,%f)", n, w[0], w[1], w[2]);
}

// The entry of the saved kind that a line stands for: 1 with the table
// entry and whether it is written in the "G5" form; 0 for every other line,
// which is kept as it is (also entries outside their table, which the
// reader refuses).
int FindSavedEntry(const std::string &line, int saved, int *entry, int *asG5) {
  const char *text = line.c_str();
  if (!StartsWithKey(text, "MEMORY")) return 0;
  int at = 6;
  SkipBlanksAndEquals(&at, text);
  int kind, n, valueAt;
  if (!FindMemoryEntry(text, at, &kind, &n, &valueAt)) return 0;
  *asG5 = 0;
  switch (saved) {
    case SAVED_D: *entry = n; return kind == MEMORY_ENTRY_D;
    case SAVED_H: *entry = n; return kind == MEMORY_ENTRY_H;
    default:
      if (kind == MEMORY_ENTRY_WK) {
        *entry = n;
        return 1;
      }
      if (kind == MEMORY_ENTRY_G5) {
        *entry = n - 3;
        *asG5 = 1;
        return 1;
      }
      return 0;
  }
}

// The tool-offset entry of the saved kind that a short-form line ("D5= 1.0",
// without "MEMORY") sets, as the reader takes such a line; 1 with the entry.
int FindShortFormEntry(const std::string &line, int saved, int *entry) {
  const char *text = line.c_str();
  if (saved == SAVED_WORK || !StartsWithKey(text, saved == SAVED_D ? "D" : "H") ||
      !isdigit((unsigned char)text[1]))
    return 0;
  int kind, valueAt;
  return FindMemoryEntry(text, 0, &kind, entry, &valueAt) && kind == (saved == SAVED_D ? MEMORY_ENTRY_D : MEMORY_ENTRY_H);
}

// The new text of the file: its lines with those of the saved kind replaced
// or dropped, then the entries that had no line.
std::string RewriteMemoryLines(const std::string &text, int saved) {
  const int count = saved == SAVED_WORK ? WORK_OFFSET_COUNT : OFFSET_TABLE_SIZE;
  const float *geom = saved == SAVED_D ? gDOffsetGeom : gHOffsetGeom;
  const float *wear = saved == SAVED_D ? gDOffsetWear : gHOffsetWear;
  const char letter = saved == SAVED_D ? 'D' : 'H';
  // New lines end like the file's first line (CR LF for a file without one,
  // as the program's text files do).
  const size_t firstEnd = text.find('\n');
  const char *fileEnd = firstEnd != std::string::npos && (firstEnd == 0 || text[firstEnd - 1] != '\r') ? "\n" : "\r\n";

  // The reader takes the last line of an entry. A short-form line is kept
  // as it is, so its entry's value goes after every line, also when it is
  // empty (else the short form's old value would come back), and its
  // "MEMORY" lines go.
  // A UTF-8 mark stays in front; the reader judges the line behind it.
  const size_t begin = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // The reader's text stream ends at a DOS end mark (1A) that some editors
  // put last: the new lines go before it, where the reader sees them, and
  // the mark and anything behind it stay as they were.
  const size_t stop = std::min(text.find('\x1A', begin), text.size());
  std::string shortForm((size_t)count, '\0');
  for (size_t start = begin; start < stop;) {
    size_t end = text.find('\n', start);
    end = end >= stop ? stop : end + 1;
    int n;
    if (FindShortFormEntry(text.substr(start, end - start), saved, &n)) shortForm[(size_t)n] = 1;
    start = end;
  }

  std::string out(text, 0, begin);
  out.reserve(text.size() + 256);
  std::string written((size_t)count, '\0');
  for (size_t start = begin; start < stop;) {
    size_t end = text.find('\n', start);
    end = end >= stop ? stop : end + 1;
    const std::string line = text.substr(start, end - start);
    start = end;
    int n, asG5;
    if (!FindSavedEntry(line, saved, &n, &asG5)) {
      out += line;
      continue;
    }
    if (shortForm[(size_t)n]) continue;
    written[(size_t)n] = 1;
    if (saved == SAVED_WORK ? IsEmptyWorkEntry(n) : IsEmptyToolEntry(geom, wear, n)) continue;
    if (saved == SAVED_WORK)
      FormatWorkEntry(&out, n, asG5);
    else
      FormatToolEntry(&out, letter, geom, wear, n);
    if (line.back() != '\n')
      out += fileEnd;
    else
      out += line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
  }

  for (int n = 1; n < count; n++) {
    if (written[(size_t)n]) continue;
    if (!shortForm[(size_t)n] && (saved == SAVED_WORK ? IsEmptyWorkEntry(n) : IsEmptyToolEntry(geom, wear, n)))
      continue;
    // A last line without its newline would run into the first new one.
    if (!out.empty() && out.back() != '\n') out += fileEnd;
    if (saved == SAVED_WORK)
      FormatWorkEntry(&out, n, n <= 6 && gControllerDialect == 0);
    else
      FormatToolEntry(&out, letter, geom, wear, n);
    out += fileEnd;
  }
  out.append(text, stop, std::string::npos);
  return out;
}

void ReportSaveFailure(int missing) {
  if (missing) {
    ShowReaderMessage("The CTL-file is not found.", "コントローラー定義ファイルが見つかりません。");
    return;
  }
  char english[400], japanese[400];
  snprintf(english, sizeof english, "The CTL-file could not be written; it is left as it was.\n%s",
           gControllerFilePath);
  snprintf(japanese, sizeof japanese, "コントローラー定義ファイルを書き込めませんでした。ファイルは元のままです。\n%s",
           gControllerFilePath);
  ShowReaderMessage(english, japanese);
}

int SaveOffsetMemory(int saved) {
  const char *path = gControllerFilePath;
  int64_t before = 0;
  const int known = GetFileWriteTime(path, &before) && before == gControllerFileTime;
  std::string text;
  if (!path[0] || !ReadWholeFile(path, &text)) {
    ReportSaveFailure(!path[0] || !FileExists(path));
    return 0;
  }
  // Byte lines put into a UTF-16 file would spoil it for its editor too.
  if (StartsWithUtf16Mark(text.data(), text.size())) {
    ReportSaveFailure(0);
    return 0;
  }
  const std::string rewritten = RewriteMemoryLines(text, saved);

  // The previous contents first, so that a failure after it still leaves
  // the file itself as it was.
  std::string backup = std::string(path) + ".bak";
  if (!SaveWholeFile(backup.c_str(), text) || !SaveWholeFile(path, rewritten)) {
    ReportSaveFailure(0);
    return 0;
  }
  // The watch must not take the system's own write for an outside change;
  // a change from outside before the save is still reloaded.
  int64_t after = 0;
  if (known && GetFileWriteTime(path, &after)) gControllerFileTime = after;
  return 1;
}

}  // namespace

int SaveToolOffsetMemory(int kind) { return SaveOffsetMemory(kind == 1 ? SAVED_H : SAVED_D); }

int SaveWorkOffsetMemory() { return SaveOffsetMemory(SAVED_WORK); }
