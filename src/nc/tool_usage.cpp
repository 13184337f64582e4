// The tool requirement list; see tool_usage.h.
#include "nc/tool_usage.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "app/menus.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"  // gRunMode, gLengthReportFile
#include "nc/alarms.h"
#include "nc/comment_tools.h"
#include "view/tool_names.h"

double gArborLengthLimit = 0;
double gNeededUnderHeadLength = 0;
double gNeededExtraLength = 0;
double gMaxCutHeight = 0;
double gMaxChipWidth = 0;
double gMaxCentreHeight = 0;
double gNeededTaperSlope = 0;
int32_t gToolMoved = 0;

namespace {

// Appends to a bounded line; a line that does not fit is marked failed.
struct LineBuilder {
  char *out;
  size_t capacity, used;
  bool failed;
  void Add(const char *format, ...) {
    if (failed) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out + used, capacity - used, format, args);
    va_end(args);
    if (n < 0 || (size_t)n >= capacity - used) {
      failed = true;
      return;
    }
    used += (size_t)n;
  }
  const char *Text(const char *english, const char *japanese) const { return gEnglishUi ? english : japanese; }
};

// The length kinds with cutting edge on the neck behave as their plain forms.
int32_t PlainLengthKind(int32_t kind) {
  if (kind == LENGTH_KIND_NECK_CUTTING) return LENGTH_KIND_NECK;
  if (kind == LENGTH_KIND_NECK_TAPER_CUTTING) return LENGTH_KIND_NECK_TAPER;
  return kind;
}

void AddArborPart(LineBuilder &line) {
  const int32_t kind = PlainLengthKind(gCurToolLength.kind);
  const double lu = gNeededUnderHeadLength, lt = gArborLengthLimit;
  if (!gCurToolArbor.present && !gCurAttachment.square) {
    line.Add("%s", line.Text(":ARBOR not defined ", ":ARBOR未定義（算出不能） "));
  } else {
    if (kind == LENGTH_KIND_NECK || kind == LENGTH_KIND_NECK_TAPER) {
      if (gLengthType == 1) {
        double h = kind == LENGTH_KIND_NECK ? gCurToolLength.taperLength : gCutShankStartHeight;
        gNeededExtraLength = std::max(gNeededExtraLength, h + lu);
      } else if (gLengthType == 4) {
        gNeededExtraLength = std::max(gNeededExtraLength, lu);
      }
    }
    line.Add(line.Text(":Length=%8.3f", ":突出=%8.3f以上"), gNeededExtraLength + 1.0);
  }
  if (kind < LENGTH_KIND_NECK) return;
  if (lt < 0)
    line.Add(line.Text(":Lu=%7.3f or Lt= NG", ":首下=%7.3f or Lt= NG"), lu + 1.0);
  else
    line.Add(line.Text(":Lu=%7.3f or Lt=%7.3f", ":首下=%7.3f or Lt=%7.3f以上"), lu + 1.0, lt + 1.0);
}

void AddChipPart(LineBuilder &line) {
  if (gCurTool.kind == TOOL_KIND_VERTICAL)
    line.Add(line.Text(":TipW=%8.3f", ":チップ幅=%8.3f以上"), gMaxChipWidth);
  else if (gCurTool.kind == TOOL_KIND_RADIUS)
    line.Add(line.Text(":CenterH=%8.3f", ":中心高さ=%8.3f以上"), gMaxCentreHeight);
  else
    line.Add("%s", line.Text(":NOT VERTICAL ", ":NOT VERTICAL（算出不能）"));
}

void AddEndPart(LineBuilder &line, int32_t stopped, int32_t alarm) {
  if (stopped)
    line.Add("%s", line.Text(" *Warning*STOP(Operation)", " *警告*中断(操作)"));
  else if (alarm == ALARM_OVERLOAD)
    line.Add("%s", line.Text(" *Warning*STOP(Over Load)", " *警告*中断(過負荷)"));
  else if (alarm > ALARM_NC_ERROR)
    line.Add("%s", line.Text(" *Warning*STOP(NC Error)", " *警告*中断(NCエラー)"));
  else if (alarm > 0)
    line.Add("%s", line.Text(" *Warning*STOP(Interference etc)", " *警告*中断(干渉など)"));
}

}  // namespace

int IsAnyComputeCheckOn() {
  return gArborCheck == ARBOR_CHECK_OUTPUT || gHeightCheck == CHECK_OUTPUT || gChipWidthCheck == CHECK_OUTPUT;
}

int FormatToolUsageLine(int32_t stopped, int32_t alarm, char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return -1;
  LineBuilder line = {buffer, capacity, 0, false};
  buffer[0] = 0;
  if (gTempTool) {
    char name[256];
    GetToolTypeName(gCurTool, name, sizeof name);
    line.Add("TMP:%s", name);
  } else {
    line.Add("T%02d:%s", (int)gCurrentToolNo, gCurTool.name ? gCurTool.name : "");
  }
  if (gArborCheck == ARBOR_CHECK_OUTPUT) AddArborPart(line);
  if (gHeightCheck == CHECK_OUTPUT) line.Add(line.Text(":Height=%8.3f", ":刃長=%8.3f以上"), gMaxCutHeight + 1.0);
  if (gChipWidthCheck == CHECK_OUTPUT) AddChipPart(line);
  AddEndPart(line, stopped, alarm);
  line.Add("\n");
  if (line.failed) {
    buffer[0] = 0;
    return -1;
  }
  return (int)line.used;
}

void ResetToolUsageValues() {
  gArborLengthLimit = gNeededUnderHeadLength = gNeededExtraLength = 0;
  gMaxCutHeight = gMaxChipWidth = gMaxCentreHeight = gNeededTaperSlope = 0;
  gToolMoved = 0;
}

void WriteToolUsageLine(int32_t stopped, int32_t alarm) {
  if (!IsAnyComputeCheckOn() || gRunMode >= RUN_MODE_TIP_PATH || gToolMoved != 1) return;
  char line[2048];  // a tool name is at most one definition line
  if (gLengthReportFile && FormatToolUsageLine(stopped, alarm, line, sizeof line) > 0) fputs(line, gLengthReportFile);
  ResetToolUsageValues();
}
