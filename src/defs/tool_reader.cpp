// Tool table file reader. See tool_reader.h. Keys are matched without regard
// to case as prefixes of the text at the scan position; numbers follow the
// field rules of text_fields.h. Every offset into a line is clamped to the
// line, and lines are read whole, so no input reads outside its text.
#include "defs/tool_reader.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/arbor_reader.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/line_reader.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "nc/comment_tools.h"
#include "port/port.h"
#include "view/tool_outline.h"
#include "view/tool_panel.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

namespace {
const double kRadPerDeg = 0.0174532925199433;

// Tool number -> the holder file named for it and found nowhere.
std::map<int, std::string> sMissingArborFiles;

// Field reader over one line: the position stays inside the text.
struct LineCursor {
  const char *line;
  int length;
  int position;

  void MoveTo(int p) { position = p < 0 ? 0 : p > length ? length : p; }
  float First() {
    float v;
    ReadFloatField(&position, line, &v);
    return v;
  }
  float Next() {
    float v;
    ReadNextFloatField(&position, line, &v);
    return v;
  }
  float Semicolon() {
    float v;
    ReadSemicolonFloat(&position, line, &v);
    return v;
  }
  void Name(char **name) { ReadQuotedName(&position, line, name); }
};

double TangentOrOne(double degrees) { return degrees == 45 ? 1.0 : tan(degrees * kRadPerDeg); }

// The rest of the line after the separators, up to the newline: an arbor
// file name. 0 when it does not fit.
int CopyFileName(const char *line, int position, char *name, size_t capacity) {
  SkipFieldSeparators(&position, line);
  const char *start = line + position;
  size_t n = strcspn(start, "\n");
  if (n >= capacity) {
    name[0] = 0;
    return 0;
  }
  memcpy(name, start, n);
  name[n] = 0;
  return 1;
}

void ClearShape(ToolRecord &t) {
  t.cornerRadius = t.cornerCentreRadius = t.cornerCentreHeight = 0;
  t.tipDiameter = t.bottomAngle = t.sideAngle = t.verticalValue = 0;
}

void SetToolName(ToolRecord &t, LineCursor &c) { c.Name(&t.name); }

int ReadShapeItem(const char *key, ToolRecord &t, LineCursor &c) {
  if (!strcmp(key, "CUTTER")) {
    float d = c.First(), r = c.Next(), e = c.Next(), f = c.Next(), alpha = c.Next();
    float tip = c.Semicolon();
    float beta = c.Next();
    float upper = c.Semicolon();
    float h = c.Next();
    t.diameter = d;
    t.cornerRadius = r;
    t.cornerCentreRadius = e;
    t.cornerCentreHeight = f;
    t.bottomAngle = alpha;
    t.tipDiameter = alpha > 0 ? tip : 0;
    t.sideAngle = beta;
    // No upper diameter stays 0: the profile then runs the side line up to h.
    t.upperDiameter = beta > 0 ? upper : 0;
    if (t.upperDiameter > 0) ClampTaperUpperDiameter(d, r, alpha, beta, h, &t.upperDiameter);
    t.cuttingLength = h;
    t.verticalValue = 0;
    double b = beta * kRadPerDeg;
    if (2 * r == d && alpha == 0 && beta == 0)
      t.kind = TOOL_KIND_BALL;
    else if (d > 0 && r == 0 && alpha == 0 && beta == 0)
      t.kind = TOOL_KIND_FLAT;
    else if (d > 0 && r > 0 && alpha == 0 && beta == 0)
      t.kind = TOOL_KIND_BULL;
    else if (r > 0 && f == r && e == 0 && alpha == 0 && beta > 0 &&
             fabs(d - 2 * r * (cos(b) + sin(b) * tan(b) - tan(b))) < 0.00001)
      t.kind = TOOL_KIND_TAPER_BALL;
    else
      t.kind = TOOL_KIND_GENERAL;
    SetToolName(t, c);
  } else if (!strcmp(key, "DRILL")) {
    float d = c.First(), alpha = c.Next(), h = c.Next();
    t.diameter = d;
    t.bottomAngle = alpha;
    t.cuttingLength = h;
    t.cornerRadius = 0;
    t.cornerCentreRadius = d / 2;
    t.cornerCentreHeight = (float)(t.cornerCentreRadius * tan(t.sideAngle * kRadPerDeg));
    t.sideAngle = 0;
    t.verticalValue = 0;
    t.kind = TOOL_KIND_GENERAL;
    SetToolName(t, c);
    if (!t.name) t.name = strdup(gEnglishUi ? "Drill" : "ドリル");
  } else if (!strcmp(key, "BALL")) {
    float d = c.First(), h = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cuttingLength = h;
    t.cornerRadius = t.cornerCentreHeight = d / 2;
    t.kind = TOOL_KIND_BALL;
    SetToolName(t, c);
  } else if (!strcmp(key, "FLAT") || !strcmp(key, "KEGAKI")) {
    float d = c.First(), h = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cuttingLength = h;
    SetToolName(t, c);
    int scribing = !strcmp(key, "KEGAKI") || (t.name && !strncmp(t.name, "KEGAKI", 6));
    t.kind = scribing ? TOOL_KIND_KEGAKI : TOOL_KIND_FLAT;
  } else if (!strcmp(key, "BULL")) {
    float d = c.First(), r = c.Next(), h = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cornerRadius = r;
    t.cuttingLength = h;
    if (r > 0) {
      t.kind = TOOL_KIND_BULL;
      t.cornerCentreRadius = d / 2 - r;
      t.cornerCentreHeight = r;
    } else if (r < 0) {
      t.kind = TOOL_KIND_GENERAL;
      t.cornerCentreHeight = -r;
    } else {
      t.kind = TOOL_KIND_FLAT;
    }
    SetToolName(t, c);
  } else if (!strcmp(key, "TAPERBALL")) {
    float r = c.First(), beta = c.Next();
    float upper = c.Semicolon();
    float h = c.Next();
    double b = beta * kRadPerDeg;
    ClearShape(t);
    t.cornerRadius = r;
    t.sideAngle = beta;
    t.cuttingLength = h;
    t.diameter = (float)(2 * r * (cos(b) + sin(b) * tan(b) - tan(b)));
    t.upperDiameter = upper;
    if (upper > 0) ClampTaperUpperDiameter(t.diameter, r, 0, beta, h, &t.upperDiameter);
    t.kind = TOOL_KIND_TAPER_BALL;
    SetToolName(t, c);
  } else if (!strcmp(key, "VERTICAL")) {
    float d = c.First(), v = c.Next(), h = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.verticalValue = v;
    t.cuttingLength = h;
    t.kind = TOOL_KIND_VERTICAL;
    SetToolName(t, c);
  } else if (!strcmp(key, "OVALR") || !strcmp(key, "OVAL")) {
    int withRadius = !strcmp(key, "OVALR");
    float d = c.First(), b = c.Next(), a = c.Next();
    float r = withRadius ? c.Next() : 0;
    float h = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cornerCentreHeight = b;
    t.cornerCentreRadius = a;
    t.cornerRadius = r;
    t.cuttingLength = h;
    t.kind = TOOL_KIND_OVAL;
    SetToolName(t, c);
  } else if (!strcmp(key, "T-THROW")) {
    float d = c.First(), h = c.Next(), r = c.Next();
    c.Next();
    c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cornerRadius = r;
    t.cuttingLength = h < r ? r : h;
    t.cornerCentreRadius = d / 2 - r;
    t.cornerCentreHeight = r;
    t.kind = r == 0 ? TOOL_KIND_FLAT : 2 * r == d ? TOOL_KIND_BALL : TOOL_KIND_BULL;
    SetToolName(t, c);
  } else if (!strcmp(key, "RADIUS")) {
    float d = c.First(), r = c.Next(), f = c.Next();
    ClearShape(t);
    t.diameter = d;
    t.cornerRadius = r;
    t.cornerCentreHeight = f;
    t.cornerCentreRadius = RadiusMillCentreOffset(d, r, f);
    t.cuttingLength = r;
    t.kind = TOOL_KIND_RADIUS;
    SetToolName(t, c);
  } else {
    return 0;
  }
  return 1;
}

// A shape item whose tool cannot be cut leaves the tool undefined, with a
// message that says which value to change.
void RefuseToolShape(int n, const char *key, ToolRecord &t, int fault) {
  char label[300] = "";
  if (t.name) snprintf(label, sizeof label, " (\"%.256s\")", t.name);
  char english[800], japanese[800];
  if (fault == TOOL_SHAPE_BOTTOM_ANGLE) {
    snprintf(english, sizeof english,
             "Tool %d%s of the tool table is not used: the bottom angle %g of its %s item must be at least 0 and "
             "below 90 degrees. The bottom angle is the angle between a cutting edge and the horizontal: a drill "
             "with a point angle of 118 degrees has a bottom angle of 31 degrees.",
             n, label, t.bottomAngle, key);
    snprintf(japanese, sizeof japanese,
             "工具テーブルの工具%d%sは使用しません。%sの底角%gは0度以上90度未満にしてください。"
             "底角は切れ刃と水平面のなす角です（先端角118度のドリルの底角は31度）。",
             n, label, key, t.bottomAngle);
  } else if (fault == TOOL_SHAPE_SIDE_ANGLE) {
    snprintf(english, sizeof english,
             "Tool %d%s of the tool table is not used: the side angle %g of its %s item must be below 90 degrees. "
             "The side angle is the angle between the side of the cutter and the vertical.",
             n, label, t.sideAngle, key);
    snprintf(japanese, sizeof japanese,
             "工具テーブルの工具%d%sは使用しません。%sの側角%gは90度未満にしてください。"
             "側角は刃の側面と鉛直線のなす角です。",
             n, label, key, t.sideAngle);
  } else if (fault == TOOL_SHAPE_DIAMETER) {
    snprintf(english, sizeof english,
             "Tool %d%s of the tool table is not used: the diameter %g of its %s item must be at least 0.", n, label,
             t.diameter, key);
    snprintf(japanese, sizeof japanese, "工具テーブルの工具%d%sは使用しません。%sの直径%gは0以上にしてください。", n,
             label, key, t.diameter);
  } else {
    snprintf(english, sizeof english,
             "Tool %d%s of the tool table is not used: an %s item with a corner radius needs an ellipse half width "
             "(%g) of at least the tool radius (%g).",
             n, label, key, t.cornerCentreRadius, t.diameter / 2);
    snprintf(japanese, sizeof japanese,
             "工具テーブルの工具%d%sは使用しません。コーナー半径のある%sの楕円の半幅(%g)は工具半径(%g)以上にしてください。",
             n, label, key, t.cornerCentreRadius, t.diameter / 2);
  }
  t.defined = 0;
  ShowReaderMessage(english, japanese);
}

// Shape keys in the order they are tried: a longer key before its prefix.
const char *const kShapeKeys[] = {"CUTTER", "DRILL", "BALL", "FLAT", "BULL", "KEGAKI",
                                  "TAPERBALL", "VERTICAL", "OVALR", "OVAL", "T-THROW", "RADIUS"};

int IsNeckFreeKind(int kind) {
  return kind == TOOL_KIND_VERTICAL || kind == TOOL_KIND_7 || kind == TOOL_KIND_8 || kind == TOOL_KIND_RADIUS;
}

void ReadLengthItem(const char *key, int n, LineCursor &c) {
  ToolLengthRecord &l = gToolLengths[n];
  int toolKind = gToolRecords[n].kind;
  int kind;
  if (!strcmp(key, "LENGTH")) {
    l.length = c.First();
    kind = LENGTH_KIND_PLAIN;
  } else {
    int taper = key[6] == '3';
    int cutting = key[7] == 'A';
    l.length = c.First();
    l.neckLength = c.Next();
    l.taperLength = c.Next();
    if (taper) {
      l.neckAngle = c.Next();
      l.taperAngle = c.Next();
    }
    l.shankDiameter = c.Next();
    kind = taper ? LENGTH_KIND_NECK_TAPER : LENGTH_KIND_NECK;
    if (cutting && !IsNeckFreeKind(toolKind)) kind = taper ? LENGTH_KIND_NECK_TAPER_CUTTING : LENGTH_KIND_NECK_CUTTING;
  }
  if (toolKind != TOOL_KIND_KEGAKI) l.kind = kind;
}

void ReadLimitItem(int n, int keyEnd, LineCursor &c, int plural) {
  ToolLimitRecord &lim = gToolLimits[n];
  int percentKind = c.line[keyEnd] == 'P';
  int from = percentKind ? keyEnd + 2 : keyEnd + 1;
  if (plural)
    lim.kind = percentKind ? LIMIT_KIND_LIMITSP : LIMIT_KIND_LIMITS;
  else
    lim.kind = percentKind ? LIMIT_KIND_LIMITP : LIMIT_KIND_LIMIT;
  float d = gToolRecords[n].diameter;
  c.MoveTo(from);
  float q = c.First();
  const char *rest = c.line + c.position;
  if (!strchr(rest, ',')) {
    if (strchr(rest, '%')) PercentOfToolSection(&q, d);
    for (float &v : lim.values) v = q;
    return;
  }
  for (int i = 0; i < 4; i++) {
    if (i > 0) q = c.Next();
    rest = c.line + c.position;
    int percent = i < 3 ? PercentBeforeComma(rest) : strchr(rest, '%') != nullptr;
    if (percent) PercentOfToolSection(&q, d);
    lim.values[i] = q;
  }
}

void ReadOptFeedItem(int n, int keyStart, LineCursor &c) {
  char slotLetter = keyStart + 6 < c.length ? c.line[keyStart + 6] : 0;
  int k = slotLetter == 'D' ? OPT_FEED_DOWN : slotLetter == 'U' ? OPT_FEED_UP : slotLetter == 'V' ? OPT_FEED_VERTICAL : OPT_FEED_ANY;
  OptFeedRecord &o = gToolOptFeeds[n];
  o.enabled[k] = 1;
  o.feeds[k][0] = c.First();
  int pairs = 0;
  while (pairs < OPT_FEED_MAX_PAIRS) {
    float x = c.Next();
    if (x == 0) break;
    o.limits[k][pairs] = x;
    float f = c.Next();
    if (f == 0) break;
    o.feeds[k][pairs + 1] = f;
    pairs++;
  }
  o.pairCount[k] = pairs;
}

// Index of the next letter, "(" or newline at or after p; -1 when none.
int NextItemStart(const char *line, int p) {
  for (int i = p; line[i]; i++) {
    char ch = line[i];
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '(' || ch == '\n') return i;
  }
  return -1;
}

void ReadToolItems(int n, const char *line, int start) {
  LineCursor c = {line, (int)strlen(line), 0};
  c.MoveTo(start);
  ToolRecord &t = gToolRecords[n];
  int drillOnLine = 0;
  for (;;) {
    SkipBlanksAndEquals(&c.position, line);
    if (!line[c.position]) return;
    const char *at = line + c.position;
    int keyStart = c.position;
    const char *matched = nullptr;
    int keyEnd;
    if (!drillOnLine)
      for (const char *key : kShapeKeys)
        if (StartsWithKey(at, key)) {
          matched = key;
          break;
        }
    if (matched) {
      c.MoveTo(keyStart + (int)strlen(matched));
      ReadShapeItem(matched, t, c);
      int fault = FindToolShapeFault(t);
      if (fault != TOOL_SHAPE_OK) RefuseToolShape(n, matched, t, fault);
      if (!strcmp(matched, "DRILL")) drillOnLine = 1;
    } else if (StartsWithKey(at, "LENGTH2A") || StartsWithKey(at, "LENGTH3A")) {
      char key[9] = "LENGTH2A";
      key[6] = at[6];
      c.MoveTo(keyStart + 8);
      ReadLengthItem(key, n, c);
    } else if (StartsWithKey(at, "LENGTH2") || StartsWithKey(at, "LENGTH3")) {
      char key[8] = "LENGTH2";
      key[6] = at[6];
      c.MoveTo(keyStart + 7);
      ReadLengthItem(key, n, c);
    } else if (StartsWithKey(at, "LENGTH")) {
      c.MoveTo(keyStart + 6);
      ReadLengthItem("LENGTH", n, c);
    } else if (MatchArborKey(line, keyStart, &keyEnd) >= 0) {
      int kind = MatchArborKey(line, keyStart, &keyEnd);
      ReadArborProfile(line, keyEnd + 1, kind, &gToolArbors[n]);
      if (t.kind != TOOL_KIND_KEGAKI) gToolArbors[n].present = 1;
      sMissingArborFiles.erase(n);
      c.MoveTo(keyEnd);
    } else if (StartsWithKey(at, "ATL")) {
      char name[260];
      if (CopyFileName(line, keyStart + 3, name, sizeof name)) {
        if (ReadArborFile(name, sizeof name, &gToolArbors[n]))
          sMissingArborFiles.erase(n);
        else
          sMissingArborFiles[n] = name;
      } else {
        // A name too long for a path cannot name a file.
        ArborRecord &a = gToolArbors[n];
        a.present = 0;
        a.stepCount = 0;
      }
      return;
    } else if (StartsWithKey(at, "SHIFT")) {
      c.MoveTo(keyStart + 6);
      gToolShifts[n] = c.First();
    } else if (StartsWithKey(at, "PEN")) {
      c.MoveTo(keyStart + 4);
      int pen = TruncateToInt(c.First());
      gToolPens[n] = pen < 0 ? 0 : pen > 7 ? 7 : pen;
    } else if (StartsWithKey(at, "LIMITS")) {
      ReadLimitItem(n, keyStart + 6, c, 1);
    } else if (StartsWithKey(at, "LIMIT")) {
      ReadLimitItem(n, keyStart + 5, c, 0);
    } else if (StartsWithKey(at, "OPT-F")) {
      c.MoveTo(keyStart + 5);
      ReadOptFeedItem(n, keyStart, c);
    } else if (StartsWithKey(at, "NAME=")) {
      return;
    } else {
      c.MoveTo(keyStart + 1);
    }
    if (c.position <= keyStart) c.MoveTo(keyStart + 1);
    int next = NextItemStart(line, c.position);
    if (next < 0 || next >= c.length - 1) return;
    c.position = next;
  }
}

// Header lines before the first "MAGAZINE": the default arbor.
void ReadHeaderLine(const char *line) {
  int keyEnd;
  if (StartsWithKey(line, "ATL")) {
    if (CopyFileName(line, 3, gArborFileName, sizeof gArborFileName))
      ReadArborFile(gArborFileName, sizeof gArborFileName, &gDefaultArbor);
    return;
  }
  int kind = MatchArborKey(line, 0, &keyEnd);
  if (kind >= 0) {
    ReadArborProfile(line, keyEnd + 1, kind, &gDefaultArbor);
    gDefaultArbor.present = 1;
  }
}

// The tool number after "MAGAZINE", or 0 when it is none the table holds.
int ReadMagazineNumber(const char *line) {
  long n = strtol(line + 8, nullptr, 10);
  return n >= 1 && n <= gMaxMagazine ? (int)n : 0;
}

void StartToolBlock(int n) {
  if (n > gMaxToolUsed) gMaxToolUsed = n;
  gToolRecords[n].defined = 1;
  gToolLengths[n].kind = LENGTH_KIND_NONE;
  if (gDefaultArbor.present)
    gToolArbors[n] = gDefaultArbor;
  else
    gToolArbors[n].present = 0;
  if (!gDefaultArbor.present && gArborFileStatus == -1)
    sMissingArborFiles[n] = gArborFileName;
  else
    sMissingArborFiles.erase(n);
  gToolShifts[n] = 0;
  gToolPens[n] = 0;
  for (int32_t &e : gToolOptFeeds[n].enabled) e = 0;
}

void ClearToolTable() {
  for (int i = 0; i <= gMaxMagazine; i++) {
    free(gToolRecords[i].name);
    memset(&gToolRecords[i], 0, sizeof gToolRecords[i]);
    gToolLengths[i].kind = LENGTH_KIND_NONE;
    ArborRecord &a = gToolArbors[i];
    a.present = 0;
    a.stepCount = 0;
    for (int k = 0; k < ARBOR_MAX_STEPS; k++) a.diameters[k] = a.lengths[k] = 0;
    memset(&gToolLimits[i], 0, sizeof gToolLimits[i]);
    gToolShifts[i] = 0;
    gToolPens[i] = 0;
    for (int32_t &e : gToolOptFeeds[i].enabled) e = 0;
  }
}

void ApplyToolBasePoint() {
  if (gToolBasePoint == TOOL_BASE_BOTTOM) return;
  for (int n = 1; n <= gMaxMagazine; n++) {
    const ToolRecord &t = gToolRecords[n];
    if (!t.defined) continue;
    float add = 0;
    switch (gToolBasePoint) {
      case TOOL_BASE_BALL_CENTER:
        if (t.kind == TOOL_KIND_BALL || t.kind == TOOL_KIND_TAPER_BALL) add = t.cornerRadius;
        break;
      case TOOL_BASE_F_CENTER:
        if (SelectTool(n, 1, 0) == 1) add = (float)gCutCornerCentreHeight;
        break;
      case TOOL_BASE_R_HEIGHT:
        if (t.bottomAngle == 0) add = t.cornerRadius;
        break;
      case TOOL_BASE_LENGTH_TOP:
        add = gToolLengths[n].length;
        break;
      case TOOL_BASE_ARBOR_TOP:
        if (SelectTool(n, 1, 0) == 1) add = (float)gArborTopHeight;
        break;
      default:
        break;
    }
    gToolShifts[n] += add;
  }
}
}  // namespace

void ClampTaperUpperDiameter(float d, float r, float alpha, float beta, float h, float *upper) {
  double R = d / 2.0;
  double lower = 2 * (R + r * sin(beta * kRadPerDeg) / tan(((alpha + beta) / 2.0 + 45) * kRadPerDeg));
  double bound = 2 * (R + TangentOrOne(beta) * (h - R * TangentOrOne(alpha)));
  double v = *upper;
  if (v < lower) v = lower;
  if (v > bound) v = bound;
  *upper = (float)v;
}

float RadiusMillCentreOffset(float d, float r, float f) {
  double s = r > f ? sqrt(fmax(0.0, (double)r * r - (double)(r - f) * (r - f))) : r;
  return (float)(d / 2.0 - r - s);
}

void PercentOfToolSection(float *value, float d) { *value = (float)(*value * d * d * 0.007853981633974483); }

int PercentBeforeComma(const char *text) {
  const char *percent = strchr(text, '%'), *comma = strchr(text, ',');
  return percent && comma && percent < comma;
}

void ReadToolTable() {
  // The current tool borrows the table's names: it goes with the table.
  ResetCurrentToolState();
  // The table must match "MAX MAGAZINE", which may have changed since it was
  // allocated; every read starts from a cleared table anyway.
  if (!IsToolNumberInTable(gMaxMagazine) || (gMaxMagazine < INT_MAX && IsToolNumberInTable(gMaxMagazine + 1)))
    AllocateToolTables();
  if (gToolRecords) ClearToolTable();
  gArborFileStatus = 0;
  sMissingArborFiles.clear();
  gContactExtent.toolNumber = -1;
  gMaxToolUsed = 11;
  gInitialToolNo = gCurrentToolNo = 1;
  if (!GetFileWriteTime(gToolTablePath, &gToolTableTime)) gToolTableTime = 0;
  FILE *file = gToolRecords ? OpenDefinitionFile(gToolTablePath) : nullptr;
  if (!file) {
    gToolTableStatus = -1;
    return;
  }
  gToolTableStatus = 1;
  gDefaultArbor.present = 0;

  std::string text;
  int tool = 0;  // the current block, 0 in the header
  while (ReadDefinitionLine(file, &text)) {
    const char *line = text.c_str();
    if (line[0] == 'I') {
      int p = 0;
      float v;
      ReadFloatField(&p, line, &v);
      gInitialToolNo = gCurrentToolNo = TruncateToInt(v);
      continue;
    }
    if (line[0] == '#') continue;
    if (StartsWithKey(line, "MAGAZINE")) {
      tool = ReadMagazineNumber(line);
      if (!tool) break;
      StartToolBlock(tool);
      ReadToolItems(tool, line, 10);
    } else if (!tool) {
      ReadHeaderLine(line);
    } else {
      ReadToolItems(tool, line, 0);
    }
  }
  for (int n = 0; n <= gMaxMagazine; n++) {
    if (gToolRecords[n].kind == TOOL_KIND_KEGAKI) gToolLengths[n].kind = LENGTH_KIND_NONE;
    if (gToolLengths[n].kind == LENGTH_KIND_NONE) gToolArbors[n].present = 0;
  }
  fclose(file);
  if (!gBatchMode) AllocToolDrawBuffers();
  ApplyToolBasePoint();
  if (gCommandLineTool > 0) gInitialToolNo = gCurrentToolNo = gCommandLineTool;
  SelectTool(gCurrentToolNo, 1, 0);
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
  gSilhouetteMode = 0;
  gTempToolIsFileTool = 0;
}

const char *MissingArborFileOfTool(int n) {
  if (!gToolLengths || !IsToolNumberInTable(n) || gToolLengths[n].kind == LENGTH_KIND_NONE) return nullptr;
  auto found = sMissingArborFiles.find(n);
  return found == sMissingArborFiles.end() ? nullptr : found->second.c_str();
}
