// The machine definition reader. See machine.h.
#include "defs/machine.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/line_reader.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "port/port.h"
#include "work/work_grid.h"  // IsWorkCoordinateSound

char gMachineName[256];
int32_t gMachineNameLength;
int32_t gSyncMachineAccepted;
int32_t gAtcType, gAtcDirectTForm, gAtcDirectToolDigits, gAtcDirectHDigits;
float gToolChangeTime;
float gRapidRate[3], gRapidAccel[3], gMaxFeedrate[3], gCutAccel[3];
int32_t gInitialAttachment;
int32_t gAttachmentIds[ATTACHMENT_MAX_LINES];
int32_t gAttachmentCount;
AttachmentRecord gAttachments[ATTACHMENT_MAX_NUMBER + 1];
char gMachineFilePath[260];
int64_t gMachineFileTime;
int32_t gMachineFileStatus;

namespace {
// The values before any file, also taken for a refused value.
const float kDefaultToolChangeTime = 1.0f;
const float kDefaultRapidRate = 10000.0f;
const float kDefaultRapidAccel = 0.1f;
const float kDefaultMaxFeedrate = 10000.0f;
const float kDefaultCutAccel = 0.3f;

// The position `offset` characters into the line, never past its end.
int At(const char *line, int offset) {
  int n = (int)strlen(line);
  return offset < n ? offset : n;
}

int StartsWith(const char *text, const char *key) { return strncasecmp(text, key, strlen(key)) == 0; }

// The first number behind the key, after blanks and "=".
float ReadNumber(const char *line, const char *key) {
  int position = (int)strlen(key);
  SkipBlanksAndEquals(&position, line);
  float v;
  ReadFloatField(&position, line, &v);
  return v;
}

void ReportRefusedMachineValue(const char *key) {
  char english[256], japanese[256];
  snprintf(english, sizeof english, "The value of \"%s\" in the MTL-file is not valid; the default is used.", key);
  snprintf(japanese, sizeof japanese, "機械定義ファイルの「%s」の値が正しくないので既定値を使います。", key);
  ShowReaderMessage(english, japanese);
}

// The number behind the key when it is above 0 (or, with zeroAllowed, not
// below 0); else the key is reported and the default taken. Rates and
// accelerations divide the machining time, so 0 is no rate; a negative time
// would subtract.
float ReadMachineValue(const char *line, const char *key, float fallback, int zeroAllowed) {
  float v = ReadNumber(line, key);
  if (std::isfinite(v) && (v > 0 || (zeroAllowed && v == 0))) return v;
  ReportRefusedMachineValue(key);
  return fallback;
}

// "RAPID(X)" and its Y and Z siblings: 0-2 with the key in `key`, or -1 when
// the line is none of them.
int AxisKey(const char *line, const char *stem, char *key, size_t capacity) {
  static const char kAxes[] = "XYZ";
  for (int i = 0; i < 3; i++) {
    snprintf(key, capacity, "%s(%c)", stem, kAxes[i]);
    if (StartsWith(line, key)) return i;
  }
  return -1;
}

void ReadName(const char *line) {
  int position = At(line, 5);
  SkipBlanksAndEquals(&position, line);
  size_t n = strcspn(line + position, "\r\n");
  n = WholeCharsLength(line + position, n, sizeof gMachineName - 1);
  memcpy(gMachineName, line + position, n);
  gMachineName[n] = 0;
  gMachineNameLength = (int32_t)n;
  if (CallSyncPluginGetName(gMachineName)) gSyncMachineAccepted = 1;
}

void ReadAtcType(const char *line) {
  int position = (int)strlen("ATC TYPE");
  SkipBlanksAndEquals(&position, line);
  const char *v = line + position;
  if (StartsWith(v, "DIRECT")) {
    gAtcType = ATC_TYPE_DIRECT;
    // "DIRECT", one character, then "T" n "," m.
    int t = At(line, position + 7);
    if (t == position + 7 && (line[t] == 'T' || line[t] == 't')) {
      const char *comma = strchr(line + t + 1, ',');
      if (comma) {
        gAtcDirectTForm = 4;
        gAtcDirectToolDigits = atoi(line + t + 1);
        gAtcDirectHDigits = atoi(comma + 1);
      }
    }
  } else if (StartsWith(v, "WAIT2")) {
    gAtcType = ATC_TYPE_WAIT2;
  } else if (StartsWith(v, "WAIT")) {
    gAtcType = ATC_TYPE_WAIT;
  }
}

void ReportIgnoredAttachment(int number) {
  char english[256], japanese[256];
  snprintf(english, sizeof english, "ATTACHMENT %d of the MTL-file is not a number from 0 to 10 and is ignored.", number);
  snprintf(japanese, sizeof japanese, "機械定義ファイルのATTACHMENT %dは0から10の番号ではないので無視します。", number);
  ShowReaderMessage(english, japanese);
}

// 0 when the line is an eleventh attachment and the reading ends.
int ReadAttachment(const char *line) {
  int position = At(line, 11);
  char *end;
  long number = strtol(line + position, &end, 10);
  if (number < 0 || number > ATTACHMENT_MAX_NUMBER) {
    // The table holds attachments 0-10 only.
    ReportIgnoredAttachment((int)(number < -99999 ? -99999 : number > 99999 ? 99999 : number));
    return 1;
  }
  if (gAttachmentCount >= ATTACHMENT_MAX_LINES) return 0;
  gAttachmentIds[gAttachmentCount++] = (int32_t)number;
  position = (int)(end - line);
  SkipBlanksAndEquals(&position, line);
  if (!StartsWith(line + position, "SQUARE")) return 1;
  position += 6;
  AttachmentRecord &a = gAttachments[number];
  a.square = 1;
  a.sectionCount = 0;
  float width, length;
  ReadFloatField(&position, line, &width);
  ReadNextFloatField(&position, line, &length);
  while (width != 0 && a.sectionCount < ATTACHMENT_MAX_SECTIONS) {
    a.widths[a.sectionCount] = width;
    a.lengths[a.sectionCount] = length;
    a.sectionCount++;
    ReadNextFloatField(&position, line, &width);
    if (width == 0) break;
    ReadNextFloatField(&position, line, &length);
  }
  // A section that is no number or larger than any work makes every tool's
  // holder profile infinite; the attachment is told, not each tool.
  int sound = 1;
  for (int i = 0; i < a.sectionCount; i++)
    sound = sound && IsWorkCoordinateSound(a.widths[i]) && IsWorkCoordinateSound(a.lengths[i]);
  if (!sound) {
    char key[32];
    snprintf(key, sizeof key, "ATTACHMENT %ld", number);
    ReportRefusedMachineValue(key);
    a.square = 0;
    a.sectionCount = 0;
  }
  return 1;
}

// 0 when the reading of the file ends at this line.
int ReadMachineLine(const char *line) {
  int axis;
  char key[64];
  if (StartsWith(line, "NAME")) {
    ReadName(line);
  } else if (StartsWith(line, "ATC TYPE")) {
    ReadAtcType(line);
  } else if (StartsWith(line, "TOOL CHANGE TIME")) {
    gToolChangeTime = ReadMachineValue(line, "TOOL CHANGE TIME", kDefaultToolChangeTime, 1);
  } else if ((axis = AxisKey(line, "RAPID", key, sizeof key)) >= 0) {
    gRapidRate[axis] = ReadMachineValue(line, key, kDefaultRapidRate, 0);
  } else if ((axis = AxisKey(line, "RAPID ACCELERATION", key, sizeof key)) >= 0) {
    gRapidAccel[axis] = ReadMachineValue(line, key, kDefaultRapidAccel, 0);
  } else if ((axis = AxisKey(line, "MAXIMUM FEEDRATE", key, sizeof key)) >= 0) {
    gMaxFeedrate[axis] = ReadMachineValue(line, key, kDefaultMaxFeedrate, 0);
  } else if (StartsWith(line, "MAXIMUM FEEDRATE")) {
    gMaxFeedrate[0] = gMaxFeedrate[1] = gMaxFeedrate[2] =
        ReadMachineValue(line, "MAXIMUM FEEDRATE", kDefaultMaxFeedrate, 0);
  } else if ((axis = AxisKey(line, "ACCELERATION", key, sizeof key)) >= 0) {
    gCutAccel[axis] = ReadMachineValue(line, key, kDefaultCutAccel, 0);
  } else if ((axis = AxisKey(line, "MAXIMUM ACCELERATION", key, sizeof key)) >= 0) {
    gCutAccel[axis] = ReadMachineValue(line, key, kDefaultCutAccel, 0);
  } else if (StartsWith(line, "INI")) {
    int position = 3;
    SkipBlanksAndEquals(&position, line);
    gInitialAttachment = atoi(line + At(line, position + 10));  // behind the word "ATTACHMENT"
  } else if (StartsWith(line, "ATTACHMENT")) {
    return ReadAttachment(line);
  }
  return 1;
}
}  // namespace

void ReadMachineFile() {
  gAtcType = ATC_TYPE_DIRECT;
  gAtcDirectTForm = 0;
  if (!GetFileWriteTime(gMachineFilePath, &gMachineFileTime)) gMachineFileTime = 0;
  FILE *f = OpenDefinitionFile(gMachineFilePath);
  if (!f) {
    gMachineFileStatus = -1;
    return;
  }
  gMachineFileStatus = 1;
  // Every read starts from no attachments, so removed lines lose their effect.
  for (AttachmentRecord &a : gAttachments) a.square = 0;
  gAttachmentCount = 0;
  gInitialAttachment = 0;
  char line[1024];
  while (fgets(line, sizeof line, f))
    if (!ReadMachineLine(line)) break;
  fclose(f);
}

void ResetMachineState() {
  gMachineName[0] = 0;
  gMachineNameLength = 0;
  gAtcType = ATC_TYPE_DIRECT;
  gAtcDirectTForm = gAtcDirectToolDigits = gAtcDirectHDigits = 0;
  gToolChangeTime = kDefaultToolChangeTime;
  for (int i = 0; i < 3; i++) {
    gRapidRate[i] = kDefaultRapidRate;
    gRapidAccel[i] = kDefaultRapidAccel;
    gMaxFeedrate[i] = kDefaultMaxFeedrate;
    gCutAccel[i] = kDefaultCutAccel;
  }
  gInitialAttachment = 0;
  memset(gAttachmentIds, 0, sizeof gAttachmentIds);
  gAttachmentCount = 0;
  memset(gAttachments, 0, sizeof gAttachments);
  gMachineFilePath[0] = 0;
  gMachineFileTime = 0;
  gMachineFileStatus = 0;
}

[[maybe_unused]] static const int gMachineInitialised = (ResetMachineState(), 1);
