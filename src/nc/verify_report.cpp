// The verification report; see verify_report.h. Template keywords are
// matched in table order, so a keyword that begins another comes after it.
#include "nc/verify_report.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_line.h"  // gBatchMode
#include "app/menus.h"
#include "app/title_paths.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/line_reader.h"  // OpenByteTextFile
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/data_check.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "work/snapshot.h"

const char kVerifyTemplateName[] = "verify_form.def";
int32_t gVolumeOfSelectedRun = 0;

namespace {

const double kRapidFeedNone = 999999999.0;  // "RAPID FEEDRATE" NO

// printf's %d of figures that may stand at their far start values.
int32_t ClampToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}
int32_t Rounded(double v) { return ClampToInt(v + 0.5); }
int32_t Truncated(double v) { return ClampToInt(v); }
int32_t RoundedSum(double a, double b) { return ClampToInt((double)Rounded(a) + (double)Rounded(b)); }

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

typedef double RunStatistics::*Figure;
typedef double (RunStatistics::*Extent)[3];

enum KeywordKind {
  KW_CODES,         // index: used-code list
  KW_PATH,          // index: NC, tool, controller, machine file
  KW_ROUNDED,       // "%7d" of a (+ b) rounded
  KW_HMS,           // WriteHms of a (+ b) rounded
  KW_TRUNCATED,     // "%7d" of a truncated
  KW_SPINDLE,       // "%8d" of the highest S
  KW_EXTENT,        // "%9.3f" of an extent on an axis
  KW_EXTENT_EXOFS,  // the same less the EXOFS offset
  KW_TOOL_ROWS,     // index 0: times, 1: lengths and times
  KW_RAPID_FEEDRATE,
  KW_RAPID_AXIS,
  KW_SIZE,
  KW_LINES,
  KW_EXOFS,
  KW_G5,  // "$G5" and a number n: G5n's offset
  KW_WK,  // "$WK" and a number n: work offset n
  KW_VOLUME,
};

enum { CODES_D, CODES_H, CODES_T, CODES_G_WORK, CODES_G, CODES_M };

struct Keyword {
  const char *text;
  KeywordKind kind;
  int index;  // list, path or axis
  Figure a, b;
  Extent extent;
};

#define FIG(k, kind, a) {k, kind, 0, &RunStatistics::a, nullptr, nullptr}
#define SUM(k, kind, a, b) {k, kind, 0, &RunStatistics::a, &RunStatistics::b, nullptr}
#define EXT(k, kind, axis, e) {k, kind, axis, nullptr, nullptr, &RunStatistics::e}
#define PLAIN(k, kind, index) {k, kind, index, nullptr, nullptr, nullptr}

const Keyword kKeywords[] = {
    PLAIN("$DCODE", KW_CODES, CODES_D),
    PLAIN("$HCODE", KW_CODES, CODES_H),
    PLAIN("$TCODE", KW_CODES, CODES_T),
    PLAIN("$GCODEW", KW_CODES, CODES_G_WORK),
    PLAIN("$GCODE", KW_CODES, CODES_G),
    PLAIN("$MCODE", KW_CODES, CODES_M),
    PLAIN("$NC", KW_PATH, 0),
    PLAIN("$TTL", KW_PATH, 1),
    PLAIN("$CTL", KW_PATH, 2),
    PLAIN("$MTL", KW_PATH, 3),
    FIG("$LENR", KW_ROUNDED, lengthR),
    FIG("$LENF", KW_ROUNDED, lengthF),
    FIG("$LEN1", KW_ROUNDED, length1),
    FIG("$LEN2", KW_ROUNDED, length2),
    SUM("$LEN", KW_ROUNDED, length2, length1),
    PLAIN("$EP_INFO", KW_TOOL_ROWS, 0),
    PLAIN("$EP_SUMMERY", KW_TOOL_ROWS, 1),
    FIG("$TIMER", KW_ROUNDED, timeR),
    FIG("$TIMEF", KW_ROUNDED, timeF),
    FIG("$TIME1", KW_ROUNDED, time1),
    FIG("$TIME2", KW_ROUNDED, time2),
    SUM("$TIME", KW_ROUNDED, time2, time1),
    FIG("$TIMR", KW_HMS, timeR),
    FIG("$TIMF", KW_HMS, timeF),
    FIG("$TIM1", KW_HMS, time1),
    FIG("$TIM2", KW_HMS, time2),
    SUM("$TIM", KW_HMS, time2, time1),
    EXT("$MAXX2E", KW_EXTENT_EXOFS, 0, cutExtentMax),
    EXT("$MAXY2E", KW_EXTENT_EXOFS, 1, cutExtentMax),
    EXT("$MAXZ2E", KW_EXTENT_EXOFS, 2, cutExtentMax),
    EXT("$MAXX2", KW_EXTENT, 0, cutExtentMax),
    EXT("$MAXY2", KW_EXTENT, 1, cutExtentMax),
    EXT("$MAXZ2", KW_EXTENT, 2, cutExtentMax),
    EXT("$MAXXE", KW_EXTENT_EXOFS, 0, extentMax),
    EXT("$MAXYE", KW_EXTENT_EXOFS, 1, extentMax),
    EXT("$MAXZE", KW_EXTENT_EXOFS, 2, extentMax),
    EXT("$MAXX", KW_EXTENT, 0, extentMax),
    EXT("$MAXY", KW_EXTENT, 1, extentMax),
    EXT("$MAXZ", KW_EXTENT, 2, extentMax),
    FIG("$MAXS", KW_SPINDLE, maxSpindle),
    EXT("$MINX2E", KW_EXTENT_EXOFS, 0, cutExtentMin),
    EXT("$MINY2E", KW_EXTENT_EXOFS, 1, cutExtentMin),
    EXT("$MINZ2E", KW_EXTENT_EXOFS, 2, cutExtentMin),
    EXT("$MINX2", KW_EXTENT, 0, cutExtentMin),
    EXT("$MINY2", KW_EXTENT, 1, cutExtentMin),
    EXT("$MINZ2", KW_EXTENT, 2, cutExtentMin),
    EXT("$MINXE", KW_EXTENT_EXOFS, 0, extentMin),
    EXT("$MINYE", KW_EXTENT_EXOFS, 1, extentMin),
    EXT("$MINZE", KW_EXTENT_EXOFS, 2, extentMin),
    EXT("$MINX", KW_EXTENT, 0, extentMin),
    EXT("$MINY", KW_EXTENT, 1, extentMin),
    EXT("$MINZ", KW_EXTENT, 2, extentMin),
    FIG("$MAXF2", KW_TRUNCATED, maxCutFeed),
    FIG("$MAXF", KW_TRUNCATED, maxFeed),
    FIG("$MINF", KW_TRUNCATED, minFeed),
    PLAIN("$RAPIDFEEDRATE", KW_RAPID_FEEDRATE, 0),
    PLAIN("$RAPIDFX", KW_RAPID_AXIS, 0),
    PLAIN("$RAPIDFY", KW_RAPID_AXIS, 1),
    PLAIN("$RAPIDFZ", KW_RAPID_AXIS, 2),
    PLAIN("$SIZE", KW_SIZE, 0),
    PLAIN("$LINES", KW_LINES, 0),
    PLAIN("$EXOFS", KW_EXOFS, 0),
    PLAIN("$G5", KW_G5, 0),
    PLAIN("$WK", KW_WK, 0),
    PLAIN("$VOLUME", KW_VOLUME, 0),
};

#undef FIG
#undef SUM
#undef EXT
#undef PLAIN

int StartsWithNoCase(const char *text, size_t length, const char *keyword) {
  size_t n = strlen(keyword);
  if (n > length) return 0;
  for (size_t i = 0; i < n; i++) {
    char a = text[i], b = keyword[i];
    if (a >= 'a' && a <= 'z') a = (char)(a - 'a' + 'A');
    if (a != b) return 0;
  }
  return 1;
}

void WriteOffset(FILE *out, int entry) {
  const double *o = gWorkOffsets[entry];
  fprintf(out, "(%9.3f,%9.3f,%9.3f)", o[0], o[1], o[2]);
}

void WriteToolRows(FILE *out, int withLengths) {
  const RunStatistics &r = gRunStatistics;
  int32_t count = r.toolEntryCount < TOOL_ENTRY_MAX ? r.toolEntryCount : TOOL_ENTRY_MAX;
  for (int32_t i = 1; i <= count; i++) {
    int32_t tool = r.toolNumber[i];
    fprintf(out, tool < 100 ? "%3d | T%02d  |" : "%3d | T%3d |", (int)i, (int)tool);
    if (withLengths) fprintf(out, " %8d | %8d |", (int)Rounded(r.toolLength[i]), (int)Rounded(r.toolCutLength[i]));
    WriteHms(out, Rounded(r.toolTime[i]));
    fputs("\n", out);
  }
}

void WriteCodes(FILE *out, int list) {
  RunStatistics &r = gRunStatistics;
  switch (list) {
    case CODES_D: WriteUsedNumberList(out, 1, USED_OFFSET_CODES - 1, r.usedD); break;
    case CODES_H: WriteUsedNumberList(out, 1, USED_OFFSET_CODES - 1, r.usedH); break;
    case CODES_T: WriteUsedNumberList(out, 1, gToolFlags ? gMaxMagazine : 0, gToolFlags); break;
    case CODES_G_WORK:
      // The work coordinate systems apart; the plain list no longer has them.
      WriteUsedNumberList(out, 54, 59, r.usedG);
      memset(r.usedG + 54, 0, 6);
      break;
    case CODES_G: WriteUsedNumberList(out, 0, USED_GM_CODES - 1, r.usedG); break;
    default: WriteUsedNumberList(out, 0, USED_GM_CODES - 1, r.usedM); break;
  }
}

void WriteFileSize(FILE *out) {
  uint64_t size = 0;
  if (!GetFileSize64(gNcFilePath, &size)) return;
  if (size < ((uint64_t)1 << 32))
    fprintf(out, "%9u", (unsigned)size);
  else
    fprintf(out, "%" PRIu64, size);
}

// The digits after a keyword's letters: their count, the value in *n
// (1,000,000,000 for any larger number).
size_t ReadKeywordNumber(const char *text, size_t length, int32_t *n) {
  size_t i = 0;
  *n = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; i++)
    *n = *n < 100000000 ? *n * 10 + (text[i] - '0') : 1000000000;
  return i;
}

void WriteValue(FILE *out, const Keyword &k) {
  const RunStatistics &r = gRunStatistics;
  switch (k.kind) {
    case KW_CODES: WriteCodes(out, k.index); break;
    case KW_PATH: {
      const char *paths[4] = {gNcFilePath, gToolTablePath, gControllerFilePath, gMachineFilePath};
      fputs(paths[k.index], out);
      break;
    }
    case KW_ROUNDED:
      fprintf(out, "%7d", (int)(k.b ? RoundedSum(r.*k.a, r.*k.b) : Rounded(r.*k.a)));
      break;
    case KW_HMS: WriteHms(out, k.b ? RoundedSum(r.*k.a, r.*k.b) : Rounded(r.*k.a)); break;
    case KW_TRUNCATED: fprintf(out, "%7d", (int)Truncated(r.*k.a)); break;
    case KW_SPINDLE: fprintf(out, "%8d", (int)Truncated(r.*k.a)); break;
    case KW_EXTENT: fprintf(out, "%9.3f", (r.*k.extent)[k.index]); break;
    case KW_EXTENT_EXOFS: fprintf(out, "%9.3f", (r.*k.extent)[k.index] - gWorkOffsets[0][k.index]); break;
    case KW_TOOL_ROWS: WriteToolRows(out, k.index); break;
    case KW_RAPID_FEEDRATE:
      if (gRapidFeedThreshold == kRapidFeedNone)
        fputs("NO", out);
      else
        fprintf(out, "%7d", (int)Truncated(gRapidFeedThreshold));
      break;
    case KW_RAPID_AXIS: fprintf(out, "%7d", (int)Truncated(gRapidRate[k.index])); break;
    case KW_SIZE: WriteFileSize(out); break;
    case KW_LINES: fprintf(out, "%8d", (int)r.lineCount); break;
    case KW_EXOFS: WriteOffset(out, 0); break;
    case KW_VOLUME:
      if (gVolumeOfSelectedRun) ComputeGridVolumeDifference();
      fprintf(out, "%.3f", gVolumeOfSelectedRun ? gVolumeDifference : 0.0);
      break;
    default: break;
  }
}

// Writes the keyword at text (a '$') and returns the characters it takes;
// 0 when none matches.
size_t WriteKeyword(FILE *out, const char *text, size_t length) {
  for (const Keyword &k : kKeywords) {
    if (k.kind == KW_CODES && k.index == CODES_G_WORK && gControllerDialect != 0) continue;
    if (!StartsWithNoCase(text, length, k.text)) continue;
    size_t used = strlen(k.text);
    if (k.kind == KW_G5 || k.kind == KW_WK) {
      int32_t n = 0;
      size_t digits = ReadKeywordNumber(text + used, length - used, &n);
      if (digits == 0) continue;  // "$G5" or "$WK" without a number is no keyword
      int entry = k.kind == KW_G5 ? n - 3 : n;
      if (entry >= 1 && entry <= 6) WriteOffset(out, entry);
      return used + digits;
    }
    WriteValue(out, k);
    return used;
  }
  return 0;
}

// One line of the template, however long; 0 at the end of the file.
int ReadTemplateLine(FILE *in, std::string *line) {
  line->clear();
  char piece[1024];
  while (fgets(piece, sizeof piece, in)) {
    size_t n = strlen(piece);
    line->append(piece, n);
    if (n > 0 && piece[n - 1] == '\n') break;
  }
  return !line->empty();
}

// A template saved as UTF-16 (a report of its mark and first letter when
// read as bytes) is not taken, as a file not there.
FILE *OpenTemplate() {
  FILE *f = OpenByteTextFile(kVerifyTemplateName);
  if (f) return f;
  char path[260];
  if (!gProgramDir[0] || !JoinPath(gProgramDir, kVerifyTemplateName, path, sizeof path)) return nullptr;
  return OpenByteTextFile(path);
}

}  // namespace

void WriteUsedNumberList(FILE *out, int32_t first, int32_t last, const uint8_t *flags) {
  int any = 0;
  for (int32_t n = first; flags && n <= last; n++) {
    if (flags[n] != 1) continue;
    fprintf(out, any ? ",%02d" : "%02d", (int)n);
    any = 1;
  }
  if (!any) fputs("None", out);
}

void WriteHms(FILE *out, int32_t seconds) {
  int32_t h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  fprintf(out, h > 99 ? " %d:%02d:%02d" : " %02d:%02d:%02d", (int)h, (int)m, (int)s);
}

void WriteTemplateLine(FILE *out, const char *line, size_t length) {
  size_t p = 0;
  while (p < length) {
    const char *dollar = (const char *)memchr(line + p, '$', length - p);
    if (!dollar) {
      fwrite(line + p, 1, length - p, out);
      return;
    }
    size_t at = (size_t)(dollar - line);
    fwrite(line + p, 1, at - p, out);
    size_t used = WriteKeyword(out, line + at, length - at);
    if (used == 0) {
      // The '$' and the character after it, a double-byte one whole.
      used = at + 1 < length && IsLeadByte((unsigned char)line[at + 1]) ? 3 : 2;
    }
    p = at + used;
  }
  fputs("\n", out);
}

void WriteBuiltInReport(FILE *out) {
  const RunStatistics &r = gRunStatistics;
  fprintf(out, Text("<<< \"%s\" Cutting Information >>>\n", "<<< \"%s\" の加工情報出力 >>>\n"), gNcFilePath);
  fprintf(out, "※:\"%s\"%s", kVerifyTemplateName,
          Text(" is not found.\n", "が見つかりません。一部適当に出力しておきます。\n"));
  fprintf(out, Text("Length of Rapid Path:%7d\n", "早送り長さ:%7d\n"), (int)Rounded(r.length1));
  fprintf(out, Text("Length of Feed Path:%7d\n", "切削送り長さ:%7d\n"), (int)Rounded(r.length2));
  fprintf(out, Text("Time:%7d\n", "全加工時間:%7d\n"), (int)RoundedSum(r.time2, r.time1));
  fprintf(out, Text("Maximum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", "最大 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n"), r.extentMax[0],
          r.extentMax[1], r.extentMax[2]);
  fprintf(out, Text("Minimum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", "最小 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n"), r.extentMin[0],
          r.extentMin[1], r.extentMin[2]);
}

int BuildVerifyReportPath(char *path, size_t capacity) {
  char suffix[32];
  if (gVerifyNaming == 1) {
    snprintf(suffix, sizeof suffix, "verify.%s", gVerifySuffix);
    return JoinPath(gVerifyReportDir, suffix, path, capacity);
  }
  snprintf(suffix, sizeof suffix, "_verify.%s", gVerifySuffix);
  size_t length = strlen(gNcFilePath);
  const char *slash = FindLastCharDbcs(gNcFilePath, '\\');
  const char *dot = FindLastCharDbcs(gNcFilePath, '.');
  if (dot && (!slash || dot > slash)) length = (size_t)(dot - gNcFilePath);
  if (length + strlen(suffix) >= capacity) {
    if (capacity) path[0] = 0;
    return 0;
  }
  memcpy(path, gNcFilePath, length);
  strcpy(path + length, suffix);
  return 1;
}

namespace {
// A report that did not come: a box in the window, a line in a job's log.
void TellReportNotWritten(const char *english, const char *japanese, const char *path) {
  if (gBatchMode) {
    ShowMessageOrLog(path, Text(english, japanese), MSGBOX_OK | MSGBOX_TOPMOST);
    return;
  }
  ShowFileMessageBox(Text(english, japanese), path, MSGBOX_OK | MSGBOX_TOPMOST);
}
}  // namespace

int WriteVerificationReport(WindowHandle, int quiet) {
  char path[260];
  if (!BuildVerifyReportPath(path, sizeof path)) {
    // Named after an NC path near the limit: nothing is write-protected.
    TellReportNotWritten("The name of the result file is too long.", "結果ファイルの名前が長すぎます", gNcFilePath);
    return 0;
  }
  // A new report replaces the old one only once it is whole.
  FILE *out =
      gVerifyAppend ? OpenFileForAppending(path, gVerifyReportDir, 1) : OpenFileForSaving(path, gVerifyReportDir, 1);
  if (!out) return 0;
  FILE *in = OpenTemplate();
  if (!in) {
    WriteBuiltInReport(out);
  } else {
    std::string line;
    while (ReadTemplateLine(in, &line)) WriteTemplateLine(out, line.data(), line.size());
    fclose(in);
  }
  int written = 0;
  if (ferror(out))
    DiscardSaveStream(out);
  else
    written = CloseSaveStream(out);
  if (!written) {
    // The last report is still on the disk: opening it would pass it off as
    // this one.
    TellReportNotWritten("The report could not be written completely.", "レポートを最後まで書き込めませんでした", path);
    return 0;
  }
  if (!quiet) OpenWithShell(path);
  return 1;
}
