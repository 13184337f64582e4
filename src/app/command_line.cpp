// Parses the process command line into file choices, start-up values and the
// unattended job, then settles which parts of the job stand together (a batch
// edit never runs NC data; an output without an edit or a run is a
// conversion). It opens no file except to probe NC names, and reports what
// it rejects in gCommandLineProblems instead of guessing: an unknown option
// or stray text after an option is skipped to the next blank rather than
// taken for an NC file name, and values the dialogs would refuse are refused
// here too. WinMain calls ParseCommandLine; the batch driver reads the result.
#include "app/command_line.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "work/work_edits.h"  // gMoveWorkAmount, gMoveWorkMinimum
#include "work/work_grid.h"

char gSettingsFileName[260] = "paxlom.ini";
int32_t gSettingsFileGiven = 0;
char gColorFilePath[260] = "";
int32_t gColorFileGiven = 0;
int32_t gToolTableGiven = 0;
int32_t gControllerFileGiven = 0;
int32_t gMachineFileGiven = 0;
char gWorkFilePath[260] = "";
int32_t gWorkFileGiven = 0;
int32_t gNcFileGiven = 0;
char gBasicModelPath[260] = "";
char gMergeModelPath[260] = "";
char gWorkOutputPath[256] = "";
int32_t gWorkOutputKind = 0;

int32_t gLoadTilt = 0;
int32_t gLoadTiltAxis = 0;
double gLoadTiltCentre[3] = {0, 0, 0};
double gLoadTiltAngle = 0;
double gLoadTiltSin = 0, gLoadTiltCos = 1;
int32_t gLoadReverse = 0;
int32_t gTurnOverKind = 0;
int32_t gTurnOverKeepMark = 0, gTurnOverKeepPen = 0, gTurnOverKeepDirection = 0;
int32_t gWorkBoxGiven = 0;

int32_t gControlPointGiven = 0;
int32_t gPitchGiven = 0;
int32_t gIdealProcessor = -1;
int32_t gPanelFontHeight = 0;
int32_t gWindowPlacementGiven = 0;
int32_t gCommandLineTool = 0;

int32_t gCommandLineRunMode = CMDLINE_RUN_NONE;
int32_t gCommandLineFast = 0;
int32_t gCommandLineSimPlugin = 0;
int32_t gNoOpenResults = 0;
int32_t gNoOpenReports = 0;
int32_t gExitAfterRun = 0;
int32_t gReportRequest = 0;
int32_t gReportAfterRun = 0;
int32_t gBatchOffsetKind = 0;
int32_t gBatchMergeSide = 0;
int32_t gBatchMoveKind = 0;
int32_t gBatchRotateKind = 0;
int32_t gBatchPaintKind = 0;
int32_t gBatchPeelPen = 0;
int32_t gBatchPluginCommand = 0;
int32_t gBatchDiffPaint = 0;
int32_t gBatchMode = 0;
int32_t gAutoStartPending = 0;
int32_t gCommandLineRejected = 0;
char gCommandLineProblems[COMMAND_LINE_PROBLEMS_SIZE] = "";

namespace {

const double kRadiansPerDegree = 0.0174532925199433;
const char kNumberStart[] = "1234567890-.\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the number converts to an int32 (truncated); NaN does not.
bool FitsInt32(double v) { return v > -2147483649.0 && v < 2147483648.0; }

bool EndsWithNoCase(const char *name, const char *suffix) {
  size_t n = strlen(name), s = strlen(suffix);
  if (s > n) return false;
  for (size_t i = 0; i < s; i++)
    if (toupper((unsigned char)name[n - s + i]) != toupper((unsigned char)suffix[i])) return false;
  return true;
}

bool StartsWithNoCase(const char *text, const char *prefix) {
  for (; *prefix; text++, prefix++)
    if (toupper((unsigned char)*text) != toupper((unsigned char)*prefix)) return false;
  return true;
}

bool CopyBounded(char *out, size_t capacity, const char *text, size_t length) {
  if (length >= capacity) return false;
  memcpy(out, text, length);
  out[length] = 0;
  return true;
}

void AddProblem(const char *format, ...) {
  size_t used = strlen(gCommandLineProblems);
  if (used + 2 >= sizeof gCommandLineProblems) return;
  va_list args;
  va_start(args, format);
  vsnprintf(gCommandLineProblems + used, sizeof gCommandLineProblems - used - 1, format, args);
  va_end(args);
  used = strlen(gCommandLineProblems);
  gCommandLineProblems[used] = '\n';
  gCommandLineProblems[used + 1] = 0;
}

// A problem that leaves the command line's job impossible as given (a name
// that does not fit, a list that does not parse, a value refused): the job
// is run in batch mode only to say so and fail, never half done.
void RejectCommandLine(const char *format, ...) {
  char text[COMMAND_LINE_PROBLEMS_SIZE];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  AddProblem("%s", text);
  gCommandLineRejected = 1;
  gBatchMode = 1;
}

// The first slot whose suffix list the name matches; -1 for none. An empty
// slot has no list, so the list itself stands for the loaded module.
int MatchSuffixList(const char *name, const char *const lists[3]) {
  for (int s = 0; s < 3; s++)
    if (lists[s] && MatchPluginSuffix(lists[s], name, lists[s])) return s;
  return -1;
}

bool IsWorkModelName(const char *name, const CommandLineEnvironment *env) { return IsWorkModelFileName(name, env); }

// Reads the argument of the options left to right. Positions are indices
// into the text; the scan never moves past its end.
class Scanner {
 public:
  Scanner(const char *text, const CommandLineEnvironment *env) : text_(text), n_(strlen(text)), env_(env) {}
  void Run();

 private:
  char At(size_t i) const { return i < n_ ? text_[i] : 0; }
  char Here() const { return At(i_); }
  bool AtArgumentEnd() const { return i_ >= n_ || IsBlank(text_[i_]); }
  void SkipBlanks() {
    while (i_ < n_ && IsBlank(text_[i_])) i_++;
  }
  void SkipToBlank() {
    while (i_ < n_ && !IsBlank(text_[i_])) i_++;
  }
  // Reports the rest of the argument from `from` and skips it.
  void RejectArgument(size_t from, const char *why) {
    size_t end = from;
    while (end < n_ && !IsBlank(text_[end])) end++;
    AddProblem("%s: %.*s", why, (int)(end - from), text_ + from);
    i_ = end;
  }
  void RejectEdit(size_t from, const char *why) {
    RejectArgument(from, why);
    gCommandLineRejected = 1;
    gBatchMode = 1;
  }

  bool ReadName(char *out, size_t capacity, bool stopAtComma, size_t optionStart);
  bool ReadSuffixedName(char *out, size_t capacity, const char *suffix, bool stopAtComma, size_t optionStart);
  bool ReadWorkName(char *out, size_t capacity, size_t optionStart);
  int ReadList(double *values, int count);
  int UnclosedList(int read);
  bool ReadSingleNumber(double *value);
  size_t NumberEnd() const;

  void Option();
  void DefinitionOption(size_t start);
  void WorkOption(size_t start);
  void OutputOption(size_t start);
  void RunOption(size_t start);
  void RunModeSuffixes(int mode, size_t start);
  void DifferenceOption(size_t start);
  void FileArgument();
  bool SortFile(char *name, size_t capacity);

  const char *text_;
  size_t n_;
  size_t i_ = 0;
  size_t optionStart_ = 0;  // where the option being read begins
  bool stop_ = false;
  const CommandLineEnvironment *env_;
};

// A name: quoted to the closing quote, else to the next blank (or ",").
bool Scanner::ReadName(char *out, size_t capacity, bool stopAtComma, size_t optionStart) {
  SkipBlanks();
  out[0] = 0;
  size_t begin, end;
  if (Here() == '"') {
    begin = i_ + 1;
    const char *close = strchr(text_ + begin, '"');
    end = close ? (size_t)(close - text_) : n_;
    i_ = close ? end + 1 : n_;
  } else {
    begin = i_;
    while (i_ < n_ && !IsBlank(text_[i_]) && !(stopAtComma && text_[i_] == ',')) i_++;
    end = i_;
  }
  if (end == begin) {
    RejectCommandLine("missing file name: %.*s", (int)(i_ - optionStart), text_ + optionStart);
    return false;
  }
  if (!CopyBounded(out, capacity, text_ + begin, end - begin)) {
    RejectCommandLine("file name too long: %.*s", (int)(end - begin), text_ + begin);
    out[0] = 0;
    return false;
  }
  return true;
}

bool Scanner::ReadSuffixedName(char *out, size_t capacity, const char *suffix, bool stopAtComma,
                               size_t optionStart) {
  char name[260];
  if (!ReadName(name, sizeof name, stopAtComma, optionStart)) return false;
  if (!EndsWithNoCase(name, suffix) && strlen(name) + strlen(suffix) < sizeof name) strcat(name, suffix);
  if (strlen(name) >= capacity || !EndsWithNoCase(name, suffix)) {
    RejectCommandLine("file name too long: %s", name);
    return false;
  }
  strcpy(out, name);
  return true;
}

bool Scanner::ReadWorkName(char *out, size_t capacity, size_t optionStart) {
  SkipBlanks();
  if (i_ >= n_) {
    RejectCommandLine("missing file name: %.*s", (int)(i_ - optionStart), text_ + optionStart);
    return false;
  }
  size_t p = i_;
  int ok = ReadWorkFileToken(text_, &p, out, capacity, env_);
  i_ = p + 1 <= n_ ? p + 1 : n_;
  if (!ok) RejectCommandLine("bad work model name: %.*s", (int)(i_ - optionStart), text_ + optionStart);
  return ok;
}

// A list "(a,b,...)": each number at the first of kNumberStart, the next one
// behind a ",", the scan then goes past ")". A list that closes early leaves
// the remaining values unread; one that runs into the end of the text ends
// the whole scan and the job. Returns how many values were read.
int Scanner::ReadList(double *values, int count) {
  int read = 0, finite = count;
  for (; read < count; read++) {
    if (read > 0) {
      while (i_ < n_ && text_[i_] != ',' && text_[i_] != ')') i_++;
      if (i_ >= n_) return UnclosedList(read < finite ? read : finite);
      if (text_[i_] == ')') break;
      i_++;
    }
    while (i_ < n_ && text_[i_] != ')' && !strchr(kNumberStart, text_[i_])) i_++;
    if (i_ >= n_) return UnclosedList(read < finite ? read : finite);
    if (text_[i_] == ')') break;
    double value = atof(text_ + i_);
    // "1e999" or "-nan" would carry an infinity or NaN into the grid: the
    // list counts only up to it, and the job is refused.
    if (!std::isfinite(value) && finite == count) {
      finite = read;
      RejectCommandLine("not a finite number: %.*s", (int)(NumberEnd() - optionStart_), text_ + optionStart_);
    }
    if (finite == count) values[read] = value;
  }
  if (finite < read) read = finite;
  while (i_ < n_ && text_[i_] != ')') i_++;
  if (i_ >= n_) return UnclosedList(read < finite ? read : finite);
  i_++;
  return read;
}

int Scanner::UnclosedList(int read) {
  stop_ = true;
  RejectCommandLine("number list without its \")\": %s", text_ + optionStart_);
  return read;
}

// One number of this argument (blanks before it allowed); the position moves
// past it. False for no number, and for one that is not finite ("-nan",
// "1e999"), which is left in *value.
bool Scanner::ReadSingleNumber(double *value) {
  SkipBlanks();
  if (i_ >= n_ || !strchr("1234567890-.", text_[i_])) return false;
  char *end = nullptr;
  *value = strtod(text_ + i_, &end);
  size_t stop = (size_t)(end - text_);
  if (stop == i_) return false;
  i_ = stop;
  return std::isfinite(*value);
}

// Where the number at the position ends: the next "," or ")" or blank.
size_t Scanner::NumberEnd() const {
  size_t end = i_;
  while (end < n_ && text_[end] != ',' && text_[end] != ')' && !IsBlank(text_[end])) end++;
  return end;
}

void Scanner::Run() {
  while (!stop_ && i_ < n_) {
    char c = text_[i_];
    if (IsBlank(c)) {
      i_++;
    } else if (c == '-' || c == '/') {
      Option();
    } else {
      FileArgument();
    }
  }
}

void Scanner::Option() {
  size_t start = i_;
  optionStart_ = start;
  i_++;
  char letter = (char)toupper((unsigned char)Here());
  switch (letter) {
    case 'I': case 'T': case 'C': case 'M': case 'K':
      DefinitionOption(start);
      break;
    case 'D':
      WorkOption(start);
      break;
    case 'O':
      OutputOption(start);
      break;
    case 'S': case 'P': case '(': {
      i_++;
      double v[4];
      if (letter == 'S') {
        int k = ReadList(v, 3);
        for (int j = 0; j < k; j++) gControlPoint[j] = v[j];
        gControlPointGiven = 1;
      } else if (letter == 'P') {
        double work = gWorkPitch, move = gMovePitch;
        int k = ReadList(v, 2);
        if (k > 0) work = v[0];
        if (k > 1) move = v[1];
        if (!(work > 0) || !std::isfinite(work) || move < 0) {
          RejectCommandLine("the pitch is 0.0 or less: %.*s", (int)(i_ - start), text_ + start);
        } else if (k > 1 && !IsMovePitchSound(move, work)) {
          RejectCommandLine("the move pitch is below a thousandth of the work pitch: %.*s", (int)(i_ - start),
                            text_ + start);
        } else {
          gWorkPitch = gWorkPitchSetting = work;
          gMovePitch = move;
          gPitchGiven = 1;
        }
      } else {
        int k = ReadList(v, 4);
        int32_t *targets[4] = {&gWindowX, &gWindowY, &gWindowWidth, &gWindowHeight};
        for (int j = 0; j < k; j++) {
          if (!FitsInt32(v[j])) {
            RejectCommandLine("window place out of range: %.*s", (int)(i_ - start), text_ + start);
            break;
          }
          *targets[j] = (int32_t)v[j];
        }
        gWindowPlacementGiven = 1;
      }
      break;
    }
    case 'G': case 'F': {
      i_++;
      double v = 0;
      if (!ReadSingleNumber(&v) && std::isfinite(v)) {
        RejectArgument(start, "missing number");
        return;
      }
      if (!FitsInt32(v)) {
        AddProblem("number out of range: %.*s", (int)(i_ - start), text_ + start);
        SkipToBlank();
        return;
      }
      (letter == 'G' ? gIdealProcessor : gPanelFontHeight) = (int32_t)v;
      break;
    }
    case 'V': {
      i_++;
      char c = (char)toupper((unsigned char)Here());
      gReportRequest = 1;
      if (c == '5' || c == '6') {
        gReportRequest = c - '0';
        i_++;
      } else if (c == 'A') {
        gReportAfterRun = 1;
        i_++;
      }
      break;
    }
    case 'X':
      RunOption(start);
      break;
    default:
      RejectArgument(start, "unknown option");
      return;
  }
  if (!stop_ && !AtArgumentEnd()) RejectArgument(start, "unexpected text after the option");
}

void Scanner::DefinitionOption(size_t start) {
  char letter = (char)toupper((unsigned char)Here());
  i_++;
  switch (letter) {
    case 'I':
      if (toupper((unsigned char)Here()) == 'C' && IsBlank(At(i_ + 1))) {
        i_++;
        if (ReadSuffixedName(gColorFilePath, sizeof gColorFilePath, ".CTC", false, start)) gColorFileGiven = 1;
      } else if (ReadSuffixedName(gSettingsFileName, sizeof gSettingsFileName, ".INI", false, start)) {
        gSettingsFileGiven = 1;
      }
      break;
    case 'T':
      if (ReadSuffixedName(gToolTablePath, sizeof gToolTablePath, ".TTL", true, start)) gToolTableGiven = 1;
      if (Here() == ',') {
        i_++;
        double v = 0;
        bool read = ReadSingleNumber(&v);
        if (read && FitsInt32(v))
          gCommandLineTool = (int32_t)v;
        else if (read || !std::isfinite(v))
          RejectCommandLine("tool number out of range: %.*s", (int)(i_ - start), text_ + start);
      }
      break;
    case 'C':
      if (ReadSuffixedName(gControllerFilePath, sizeof gControllerFilePath, ".CTL", false, start)) gControllerFileGiven = 1;
      break;
    case 'M':
      if (ReadSuffixedName(gMachineFilePath, sizeof gMachineFilePath, ".MTL", false, start)) gMachineFileGiven = 1;
      break;
    case 'K':
      ReadWorkName(gBasicModelPath, sizeof gBasicModelPath, start);
      break;
  }
}

void Scanner::WorkOption(size_t start) {
  i_++;
  char c = (char)toupper((unsigned char)Here());
  char d = (char)toupper((unsigned char)At(i_ + 1));
  if (c == 'X' || c == 'Y' || c == 'Z') {
    i_++;
    int axis = c - 'X';
    SkipBlanks();
    if (Here() == '(') {
      double v[3];
      int k = ReadList(v, 3);
      if (stop_) return;
      const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
      if (k > 0) gLoadTiltCentre[others[axis][0]] = v[0];
      if (k > 1) gLoadTiltCentre[others[axis][1]] = v[1];
      if (k > 2) gLoadTiltAngle = v[2];
    }
    if (!ReadWorkName(gWorkFilePath, sizeof gWorkFilePath, start)) return;
    gLoadTilt = 1;
    gLoadTiltAxis = axis;
    gLoadTiltSin = sin(gLoadTiltAngle * kRadiansPerDegree);
    gLoadTiltCos = cos(gLoadTiltAngle * kRadiansPerDegree);
    gWorkFileGiven = 1;
    return;
  }
  if (c == 'P' && (d == 'X' || d == 'Y')) {
    i_ += 2;
    int keep[3] = {0, 0, 0};
    for (int j = 0; j < 3 && !AtArgumentEnd(); j++, i_++) keep[j] = Here() == '1';
    if (!ReadWorkName(gWorkFilePath, sizeof gWorkFilePath, start)) return;
    gLoadReverse = 1;
    gTurnOverKind = d == 'X' ? 1 : 2;
    gTurnOverKeepMark = keep[0];
    gTurnOverKeepPen = keep[1];
    gTurnOverKeepDirection = keep[2];
    gWorkFileGiven = 1;
    return;
  }
  SkipBlanks();
  if (Here() == '(') {
    double v[6];
    int k = ReadList(v, 6);
    for (int j = 0; j < k; j++) (j < 3 ? gWorkBoxMax[j] : gWorkBoxMin[j - 3]) = v[j];
    gWorkFilePath[0] = 0;
    gWorkBoxGiven = 1;
    gWorkFileGiven = 1;
    return;
  }
  if (ReadWorkName(gWorkFilePath, sizeof gWorkFilePath, start)) gWorkFileGiven = 1;
}

// -O name[,b | ,b2 | ,z]: the marker may stand inside or after the quotes.
void Scanner::OutputOption(size_t start) {
  i_++;
  char name[260];
  bool quoted = (SkipBlanks(), Here() == '"');
  if (!ReadName(name, sizeof name, false, start)) return;
  if (quoted && Here() == ',') {
    size_t from = i_;
    SkipToBlank();
    if (strlen(name) + (i_ - from) >= sizeof name) {
      RejectCommandLine("file name too long: %s", name);
      return;
    }
    strncat(name, text_ + from, i_ - from);
  }
  int marker = 0;  // 1 ",b", 2 ",b2", 3 ",z"
  const char *markers[3] = {",b", ",b2", ",z"};
  for (int m = 2; m >= 0 && !marker; m--)
    if (EndsWithNoCase(name, markers[m])) {
      marker = m + 1;
      name[strlen(name) - strlen(markers[m])] = 0;
    }
  int kind;
  int slot = MatchSuffixList(name, env_->saveSuffixes);
  if (EndsWithNoCase(name, ".STL")) {
    kind = marker == 2 ? 4 : marker == 1 ? 3 : 2;
  } else if (EndsWithNoCase(name, ".WRL")) {
    kind = marker == 3 ? 6 : 5;
  } else if (slot >= 0) {
    kind = 7 + slot;
  } else {
    kind = 1;
    if (!marker && !EndsWithNoCase(name, ".DMF") && !EndsWithNoCase(name, ".DMFZ") &&
        strlen(name) + 4 < sizeof name)
      strcat(name, ".DMF");
  }
  if (!CopyBounded(gWorkOutputPath, sizeof gWorkOutputPath, name, strlen(name))) {
    RejectCommandLine("file name too long: %s", name);
    return;
  }
  gWorkOutputKind = kind;
}

void Scanner::RunOption(size_t start) {
  i_++;
  if (StartsWithNoCase(text_ + i_, "pxmod")) {
    if (env_->modPluginCount <= 0) {
      RejectEdit(start, "no mod plug-in is loaded");
      return;
    }
    i_ += 5;
    int index = 0;
    if (Here() >= '1' && Here() <= '3') index = text_[i_++] - '0';
    gBatchPluginCommand = env_->modSlotByName[index];
    if (gBatchPluginCommand > 0) {
      gBatchMode = 1;
    } else {
      RejectCommandLine("mod plug-in not loaded: %.*s", (int)(i_ - start), text_ + start);
    }
    return;
  }
  SkipBlanks();
  char c = (char)toupper((unsigned char)Here());
  if (c >= '0' && c <= '9') {
    if (c > '7') {
      RejectArgument(start, "unknown run mode");
      return;
    }
    i_++;
    RunModeSuffixes(c - '0', start);
    return;
  }
  i_++;
  char d = (char)toupper((unsigned char)Here());
  switch (c) {
    case 'O': {
      int base = d == 'N' ? 1 : d == 'Z' ? 11 : d == 'H' ? 21 : 0;
      if (!base) {
        RejectEdit(start, "unknown offset kind");
        return;
      }
      i_++;
      int step = 0;
      if (Here() == '2' || (Here() == '3' && d != 'Z')) step = text_[i_++] - '1';
      double amount;
      if (!ReadSingleNumber(&amount) || !(std::fabs(amount) < 1e30)) {
        RejectEdit(start, "missing or out-of-range offset amount");
        return;
      }
      gBatchOffsetKind = base + step;
      gOffsetAmount = (float)amount;
      gBatchMode = 1;
      return;
    }
    case 'A': {
      if (d != 'H' && d != 'L') {
        RejectEdit(start, "merge needs H or L");
        return;
      }
      i_++;
      if (!ReadWorkName(gMergeModelPath, sizeof gMergeModelPath, start)) {
        gCommandLineRejected = gBatchMode = 1;
        return;
      }
      gBatchMergeSide = d == 'H' ? 1 : -1;
      gBatchMode = 1;
      return;
    }
    case 'M': {
      if (d != 'S' && d != 'O') {
        RejectEdit(start, "move needs S or O");
        return;
      }
      i_++;
      double v[3];
      double *target = d == 'S' ? gMoveWorkAmount : gMoveWorkMinimum;
      int k = ReadList(v, 3);
      for (int j = 0; j < k; j++) target[j] = v[j];
      gBatchMoveKind = d == 'S' ? 1 : 2;
      gBatchMode = 1;
      return;
    }
    case 'R': {
      double kind;
      if (!ReadSingleNumber(&kind) || kind != floor(kind) || kind < 1 || kind > 5) {
        RejectEdit(start, "rotate kind must be 1-5");
        return;
      }
      gBatchRotateKind = (int32_t)kind;
      gBatchMode = 1;
      return;
    }
    case 'P': {
      char e = (char)toupper((unsigned char)At(i_ + 1));
      if (d == 'P' || d == 'C') {
        gBatchPaintKind = d == 'P' ? 1 : 2;
        i_++;
      } else if (((d >= '1' && d <= '7') || d == 'A') && e == 'C') {
        gBatchPeelPen = d == 'A' ? 8 : d - '0';
        i_ += 2;
      } else {
        RejectEdit(start, "unknown paint option");
        return;
      }
      gBatchMode = 1;
      return;
    }
    case 'D':
      DifferenceOption(start);
      return;
    default:
      RejectArgument(start, "unknown option");
  }
}

void Scanner::RunModeSuffixes(int mode, size_t start) {
  const char *allowed = mode == 3 ? "FN" : (mode >= 4 && mode <= 6) ? "FNS" : "";
  int fast = 0, noOpen = 0, sim = 0;
  while (!AtArgumentEnd()) {
    char c = (char)toupper((unsigned char)Here());
    if (!strchr(allowed, c)) {
      AddProblem("unknown run mode suffix: %.*s", (int)(i_ + 1 - start), text_ + start);
      SkipToBlank();
      break;
    }
    i_++;
    if (c == 'F') fast = 1;
    if (c == 'N') noOpen = 1;
    if (c == 'S') {
      sim = 1;
      if (Here() >= '1' && Here() <= '3') sim = text_[i_++] - '0';
    }
  }
  gCommandLineRunMode = mode;
  gCommandLineFast = fast;
  gCommandLineSimPlugin = sim;
  if (noOpen) (mode >= 5 ? gNoOpenReports : gNoOpenResults) = 1;
  if (mode >= 5) gExitAfterRun = 1;
  if (mode >= 6) gBatchMode = 1;
}

// -XD[+|-]margin(h|n)[p|pen][k][,width]
void Scanner::DifferenceOption(size_t start) {
  int area = gDifferenceArea, direction = 0, penColor = 0, pen = gDifferencePen, recolor = 1;
  double margin = gDifferenceMargin, width = 0;
  if (Here() == '+' || Here() == '-') area = text_[i_++] == '+' ? 1 : -1;
  if (isdigit((unsigned char)Here()) || Here() == '.') {
    margin = atof(text_ + i_);
    while (isdigit((unsigned char)Here()) || Here() == '.') i_++;
    if (!std::isfinite(margin)) {
      RejectEdit(start, "not a finite number");
      return;
    }
  }
  char d = (char)tolower((unsigned char)Here());
  if (d == 'h' || d == 'n') {
    direction = d == 'n';
    i_++;
    while (!AtArgumentEnd()) {
      char c = (char)tolower((unsigned char)Here());
      if (c == 'p') {
        penColor = 0;
        i_++;
      } else if (isdigit((unsigned char)c)) {
        pen = c - '0';
        i_++;
        if (isdigit((unsigned char)Here())) pen = pen * 10 + (text_[i_++] - '0');
        penColor = 1;
      } else if (c == 'k') {
        recolor = 0;
        i_++;
      } else if (c == ',') {
        i_++;
        double v;
        if (!ReadSingleNumber(&v)) {
          RejectEdit(start, "missing difference width");
          return;
        }
        width = v;
      } else {
        RejectEdit(start, "unknown difference paint option");
        return;
      }
    }
  }
  if (penColor && (pen < 1 || pen > 7)) {
    RejectEdit(start, "Pen No = 1-7");
    return;
  }
  gDifferenceArea = area;
  gDifferenceMargin = margin;
  gDifferenceDirection = direction;
  gDifferencePenColor = penColor;
  if (penColor) gDifferencePen = pen;
  gDifferenceRecolor = recolor;
  gDifferenceOffset = width;
  gBatchDiffPaint = 1;
  gBatchMode = 1;
}

void Scanner::FileArgument() {
  char name[260];
  bool quoted = Here() == '"';
  size_t begin = quoted ? i_ + 1 : i_, end;
  if (quoted) {
    const char *close = strchr(text_ + begin, '"');
    end = close ? (size_t)(close - text_) : n_;
    i_ = close ? end + 1 : n_;
  } else {
    while (i_ < n_ && !IsBlank(text_[i_])) i_++;
    end = i_;
  }
  if (!CopyBounded(name, sizeof name, text_ + begin, end - begin)) {
    RejectCommandLine("file name too long: %.*s", (int)(end - begin), text_ + begin);
    return;
  }
  if (!name[0]) {
    // "" is a name a script left empty, not no argument: its job must fail.
    if (quoted) RejectCommandLine("missing file name: \"\"");
    return;
  }
  size_t firstEnd = i_;
  char first[260];
  strcpy(first, name);
  if (!SortFile(name, sizeof name)) return;
  // An unquoted NC path with blanks is found word by word. Joined words are
  // sorted by their suffix only when they name a file that exists, so that
  // "missing.nc -O out.dmf" does not swallow the output as a work model.
  for (bool joined = false;; joined = true) {
    if (env_->canOpen(name)) {
      if (joined && !SortFile(name, sizeof name)) return;
      strcpy(gNcFilePath, name);
      gNcFileGiven = 1;
      return;
    }
    if (quoted || i_ >= n_) break;
    size_t from = i_++;
    while (i_ < n_ && !IsBlank(text_[i_])) i_++;
    size_t length = strlen(name);
    if (length + (i_ - from) >= sizeof name) break;
    memcpy(name + length, text_ + from, i_ - from);
    name[length + (i_ - from)] = 0;
  }
  // No word opened: keep the first word, so that the NC selection reports it
  // missing (once, in its own words), and read the words after it as
  // arguments of their own.
  i_ = firstEnd;
  strcpy(gNcFilePath, first);
  gNcFileGiven = 1;
}

// Takes a definition file, a work model or a shortcut; false when the name
// was taken (or dropped), true when it is NC data to probe.
bool Scanner::SortFile(char *name, size_t capacity) {
  for (int resolved = 0;; resolved = 1) {
    if (env_->osVersionCode < OS_WINME || env_->osVersionCode == OS_NT40) {
      char longName[260];
      if (env_->getLongPath(name, longName, sizeof longName)) CopyBounded(name, capacity, longName, strlen(longName));
    }
    struct Kind {
      const char *suffix;
      char *path;
      size_t size;
      int32_t *given;
    } kinds[] = {
        {".INI", gSettingsFileName, sizeof gSettingsFileName, &gSettingsFileGiven},
        {".CTC", gColorFilePath, sizeof gColorFilePath, &gColorFileGiven},
        {".TTL", gToolTablePath, sizeof gToolTablePath, &gToolTableGiven},
        {".CTL", gControllerFilePath, sizeof gControllerFilePath, &gControllerFileGiven},
        {".MTL", gMachineFilePath, sizeof gMachineFilePath, &gMachineFileGiven},
    };
    for (const Kind &k : kinds) {
      if (!EndsWithNoCase(name, k.suffix)) continue;
      if (!*k.given && CopyBounded(k.path, k.size, name, strlen(name))) *k.given = 1;
      return false;
    }
    if (IsWorkModelName(name, env_)) {
      if (!gWorkFileGiven && CopyBounded(gWorkFilePath, sizeof gWorkFilePath, name, strlen(name))) gWorkFileGiven = 1;
      return false;
    }
    if (!EndsWithNoCase(name, ".lnk")) return true;
    if (resolved || !env_->resolveShortcut(name, capacity) || EndsWithNoCase(name, ".lnk")) {
      RejectCommandLine("shortcut cannot be resolved: %s", name);
      return false;
    }
  }
}

void ClearBatchEdits() {
  gBatchOffsetKind = gBatchMergeSide = gBatchMoveKind = gBatchRotateKind = 0;
  gBatchPaintKind = gBatchPeelPen = gBatchPluginCommand = gBatchDiffPaint = 0;
}

void DropOutput() {
  gWorkOutputKind = 0;
  gWorkOutputPath[0] = 0;
}

// A block whose maximum is not above its minimum on an axis would be drawn
// and cut inside out; the definition dialog refuses it too.
void CheckWorkBox() {
  if (!gWorkBoxGiven) return;
  for (int a = 0; a < 3; a++)
    if (!(gWorkBoxMax[a] > gWorkBoxMin[a])) {
      RejectCommandLine("the block's maximum %c (%g) is not above its minimum (%g)", "XYZ"[a], gWorkBoxMax[a],
                        gWorkBoxMin[a]);
      return;
    }
}

// Which parts of the job stand together, decided after the whole scan.
void ResolveJob() {
  CheckWorkBox();
  if (!gNcFileGiven) gCommandLineRunMode = CMDLINE_RUN_NONE;
  if (AnyBatchEdit()) {
    if (!gWorkFileGiven || gWorkOutputKind <= 0) {
      AddProblem("a work edit needs a work model (-D) and an output (-O); nothing was edited");
      ClearBatchEdits();
      gCommandLineRejected = 1;
    }
    if (gNcFileGiven) AddProblem("a work edit runs no NC data: %s", gNcFilePath);
    gNcFileGiven = 0;
    gNcFilePath[0] = 0;
    gCommandLineRunMode = CMDLINE_RUN_NONE;
  } else if (gCommandLineRunMode < CMDLINE_RUN_REAL) {
    // Without a run, an output stands only for a conversion of one input.
    if (gCommandLineRunMode == CMDLINE_RUN_NONE && gWorkOutputKind > 0 && gWorkFileGiven != gNcFileGiven) {
      gBatchMode = 1;
    } else {
      DropOutput();
    }
  }
  if (gCommandLineRunMode > 0) {
    if (gReportRequest > 4) gReportRequest = 1;
  } else if (gReportRequest == 6) {
    gBatchMode = 1;
  }
  // A batch job always runs, if only to end the program and say why.
  gAutoStartPending = gWorkFileGiven || gNcFileGiven || AnyBatchEdit() || gBatchMode;
}

int ProbeOpen(const char *path) {
  FILE *f = OpenStream(path, "r");
  if (!f) return 0;
  fclose(f);
  return 1;
}

int ResolveShortcutIn(char *path, size_t capacity) {
  char buffer[260];
  if (!CopyBounded(buffer, sizeof buffer, path, strlen(path))) return 0;
  int length = (int)strlen(buffer);
  ResolveShortcutPath(buffer, &length);
  if (strcmp(buffer, path) == 0) return 0;
  return CopyBounded(path, capacity, buffer, strlen(buffer)) ? 1 : 0;
}

}  // namespace

int AnyBatchEdit() {
  return gBatchOffsetKind || gBatchMergeSide || gBatchMoveKind || gBatchRotateKind || gBatchPaintKind ||
         gBatchPeelPen || gBatchPluginCommand || gBatchDiffPaint;
}

int IsUnattendedJob() {
  return gBatchMode || gCommandLineRunMode >= CMDLINE_RUN_RESULT_EXIT || gReportRequest > 4;
}

int ReadWorkFileToken(const char *text, size_t *position, char *name, size_t capacity,
                      const CommandLineEnvironment *env) {
  CommandLineEnvironment own;
  if (!env) {
    GetProgramCommandLineEnvironment(&own);
    env = &own;
  }
  size_t n = strlen(text), p = *position, begin, end;
  name[0] = 0;
  if (p >= n) return 0;
  if (text[p] == '"') {
    begin = p + 1;
    const char *close = strchr(text + begin, '"');
    end = close ? (size_t)(close - text) : n;
    *position = close ? end : n - 1;
  } else {
    begin = p;
    end = p;
    while (end < n && !IsBlank(text[end])) end++;
    *position = end - 1;
  }
  if (end == begin || !CopyBounded(name, capacity, text + begin, end - begin)) {
    name[0] = 0;
    return 0;
  }
  if (!IsWorkModelName(name, env)) {
    if (strlen(name) + 4 >= capacity) {
      name[0] = 0;
      return 0;
    }
    strcat(name, ".DMF");
  }
  return 1;
}

int IsWorkModelFileName(const char *name, const CommandLineEnvironment *env) {
  return EndsWithNoCase(name, ".DMF") || EndsWithNoCase(name, ".DMFZ") || EndsWithNoCase(name, ".STL") ||
         MatchSuffixList(name, env->loadSuffixes) >= 0;
}

void GetProgramCommandLineEnvironment(CommandLineEnvironment *env) {
  *env = CommandLineEnvironment{};
  env->canOpen = ProbeOpen;
  env->getLongPath = GetLongPath;
  env->resolveShortcut = ResolveShortcutIn;
  for (int s = 0; s < 3; s++) {
    env->loadSuffixes[s] = gLoadPlugins[s].module ? gLoadPlugins[s].suffixes : nullptr;
    env->saveSuffixes[s] = gSavePlugins[s].module ? gSavePlugins[s].suffixes : nullptr;
  }
  env->modPluginCount = gModPluginCount;
  for (int k = 0; k < 4; k++) env->modSlotByName[k] = gModPluginSlotByName[k];
  env->osVersionCode = gOsVersionCode;
}

int ParseCommandLineIn(const char *commandLine, const CommandLineEnvironment *env) {
  Scanner scanner(commandLine ? commandLine : "", env);
  scanner.Run();
  ResolveJob();
  return 1;
}

int ParseCommandLine(const char *commandLine) {
  CommandLineEnvironment env;
  GetProgramCommandLineEnvironment(&env);
  return ParseCommandLineIn(commandLine, &env);
}

void ResetCommandLineState() {
  strcpy(gSettingsFileName, "paxlom.ini");
  gColorFilePath[0] = gWorkFilePath[0] = gBasicModelPath[0] = gMergeModelPath[0] = gWorkOutputPath[0] = 0;
  gSettingsFileGiven = gColorFileGiven = gToolTableGiven = gControllerFileGiven = gMachineFileGiven = 0;
  gWorkFileGiven = gNcFileGiven = gWorkOutputKind = 0;
  gLoadTilt = gLoadTiltAxis = 0;
  gLoadTiltCentre[0] = gLoadTiltCentre[1] = gLoadTiltCentre[2] = 0;
  gLoadTiltAngle = gLoadTiltSin = 0;
  gLoadTiltCos = 1;
  gLoadReverse = gTurnOverKind = gTurnOverKeepMark = gTurnOverKeepPen = gTurnOverKeepDirection = 0;
  gWorkBoxGiven = gControlPointGiven = gPitchGiven = gWindowPlacementGiven = 0;
  gIdealProcessor = -1;
  gCommandLineTool = 0;
  gCommandLineRunMode = CMDLINE_RUN_NONE;
  gCommandLineFast = gCommandLineSimPlugin = gNoOpenResults = gNoOpenReports = gExitAfterRun = 0;
  gReportRequest = gReportAfterRun = 0;
  ClearBatchEdits();
  gBatchMode = gAutoStartPending = gCommandLineRejected = 0;
  gCommandLineProblems[0] = 0;
}
