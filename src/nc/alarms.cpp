// Alarm texts and their display, and the tests of which check fires in the
// current step and whether it aborts the run. The report files that the
// pausing checks feed are alarms_report.cpp's.
#include "nc/alarms.h"

#include <cstring>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"
#include "nc/block_filter.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "work/cut_step.h"

namespace {

struct AlarmText {
  int32_t code;
  const char *english, *japanese;
};

// Texts that do not depend on the run's state.
const AlarmText kFixedTexts[] = {
    {ALARM_ARBOR, "Arbor interfered.", "工具保持具が干渉しました"},
    {ALARM_OVER_LENGTH, "Cut in an invalid part of tool length.", "有効刃長を越えて切削しました"},
    {ALARM_OVER_CHIP, "Cut in an invalid part of bottom.", "内径の無効部分で切削しました"},
    {ALARM_TAPER, "Tool side (*tapa*) interfered.", "工具側テーパ部が干渉しました"},
    {ALARM_TOO_FAST, "RAPID Interference(Too fast Feedrate).", "早送り干渉(送り速度が速すぎます)"},
    {ALARM_ATTACHMENT, "Attachment interfered", "アタッチメントが干渉しました"},
    {ALARM_SPINDLE_STOP, "Spindle Stop", "主軸回転停止中に干渉しました"},
    {ALARM_PLUGIN_FAILED, "The simulation plug-in stopped the cutting.",
     "シミュレーションプラグインが切削を中止しました"},
    {ALARM_NC_ERROR + 1, "G02/G03 IJK Error - Invalid IJK Value.",
     "G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる"},
    {ALARM_NC_ERROR + 2, "Zero Feedrate!", "送り速度が0です!"},
    {ALARM_NC_ERROR + NC_ERROR_NC_FILE, "The NC data cannot be opened!", "NCデータを開けません!"},
};

const char *const kOverloadEnglish[] = {
    "Too heavy Cutting. Tool was dameged.(General-Cut)", "Too heavy Cutting. Tool was dameged.(Vertical-Cut)",
    "Too heavy Cutting. Tool was dameged.(Up-Cut)", "Too heavy Cutting. Tool was dameged.(Down-Cut)"};
const char *const kOverloadJapanese[] = {"工具が過負荷で破損しました(全面加工部)", "工具が過負荷で破損しました(垂直加工部)",
                                         "工具が過負荷で破損しました(アップカット部)",
                                         "工具が過負荷で破損しました(ダウンカット部)"};

const char *Pick(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// The box names the NC line behind the text; the log names it itself.
void WriteWithLine(char *buffer, size_t capacity, int32_t logForm, const char *text, const char *lineForm) {
  int n = snprintf(buffer, capacity, "%s", text);
  if (!logForm && n >= 0 && (size_t)n < capacity) snprintf(buffer + n, capacity - n, lineForm, gNcLineCounter);
}

int IsSpindleOutOfRange() {
  return gSpindleCheckLimits && gNcModalState.spindleDir == 1 &&
         (gSpindleSpeed < gSpindleLowerLimit || gSpindleSpeed > gSpindleUpperLimit);
}

int IsFeedTooFast() { return gCurrentMove.motion != 0 && gCurrentMove.feed >= gRapidFeedThreshold; }

int SpindleCheckFires() {
  return gMoveCutSomething && (gNcModalState.spindleDir == 0 || IsSpindleOutOfRange());
}

int RapidCheckFires() { return gCurrentMove.motion == 0 || IsFeedTooFast(); }
int ArborCheckFires() { return gTaperHit || gAttachmentHit || gArborHit; }

}  // namespace

int ReportAlarmText(int32_t code, int32_t logForm, char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  buffer[0] = 0;
  for (const AlarmText &t : kFixedTexts) {
    if (t.code == code) {
      snprintf(buffer, capacity, "%s", Pick(t.english, t.japanese));
      return 1;
    }
  }
  switch (code) {
    case ALARM_RAPID:
      if (gG00Mode == 9 && !gPureZMove)
        snprintf(buffer, capacity, "%s", Pick("G00 interference or it's possible", "G00干渉、もしくはその可能性があります"));
      else
        snprintf(buffer, capacity, "%s", Pick("The tool was dameged. (G00 interference)", "工具が破損しました(G00干渉)"));
      return 1;
    case ALARM_OVERLOAD: {
      int side = gContactExtent.overloadSide;
      if (side < 1 || side > 3) side = 0;
      snprintf(buffer, capacity, "%s", Pick(kOverloadEnglish[side], kOverloadJapanese[side]));
      return 1;
    }
    case ALARM_SPINDLE_RANGE:
      if (gSpindleLowerLimit > gSpindleSpeed)
        snprintf(buffer, capacity, "%s", Pick("Low Spindle Speed", "主軸回転数が指定範囲より少ないです"));
      else
        snprintf(buffer, capacity, "%s", Pick("Over Spindle Speed", "主軸回転数が指定範囲を超えています"));
      return 1;
    case ALARM_NC_ERROR + 3:
      // The EOR character is a character, in the box and in the log alike.
      if (logForm)
        snprintf(buffer, capacity, Pick("Start Code(%c) is Not Found !", "開始コード(%c)が見つかりません!"), gEorChar);
      else
        snprintf(buffer, capacity, Pick("Start Code(%c) is not Fonud !", "開始コード(%c)が見つかりません!"), gEorChar);
      return 1;
    case ALARM_NC_ERROR + 4: {
      const char shown[3] = {gNcErrorChar, gNcErrorTrail, 0};
      snprintf(buffer, capacity, Pick("%d\"%s\" - Invalid Character!", "%d文字目\"%s\" - 不正文字検出!"),
               gNcErrorColumn, shown);
      return 1;
    }
    case ALARM_NC_ERROR + 5:
      snprintf(buffer, capacity, Pick("%dth - Double decimal points!", "%d文字目 - 小数点重複!"), gNcErrorColumn);
      return 1;
    case ALARM_NC_ERROR + 7:
      snprintf(buffer, capacity, Pick("%d\"%s\" - Number out of range!", "%d文字目\"%s\" - 番号が範囲外です!"),
               gNcErrorColumn, gNcErrorWord);
      return 1;
    case ALARM_NC_ERROR + 8:
      snprintf(buffer, capacity,
               Pick("%d\"G20\" - Inch programs are not supported!", "%d文字目\"G20\" - インチのプログラムには対応していません!"),
               gNcErrorColumn);
      return 1;
    case ALARM_NC_ERROR + 9:
      snprintf(buffer, capacity,
               Pick("%d\"G90.1\" - Absolute arc centres are not supported!",
                    "%d文字目\"G90.1\" - 円弧中心の絶対指令には対応していません!"),
               gNcErrorColumn);
      return 1;
    case ALARM_NC_ERROR + 10:
      snprintf(buffer, capacity,
               Pick("%d\"G16\" - Polar coordinates are not supported!", "%d文字目\"G16\" - 極座標指令には対応していません!"),
               gNcErrorColumn);
      return 1;
    case ALARM_NC_ERROR + 14:
      snprintf(
          buffer, capacity,
          Pick("%d\"CR=\" - Arc radius CR= is not supported!", "%d文字目\"CR=\" - 円弧半径CR=には対応していません!"),
          gNcErrorColumn);
      return 1;
    case ALARM_NC_ERROR + 15:
      snprintf(buffer, capacity,
               Pick("%d\"%s\" - This form of the word is not supported!",
                    "%d文字目\"%s\" - この形式の指令には対応していません!"),
               gNcErrorColumn, gNcErrorWord);
      return 1;
    case ALARM_NC_ERROR + 11:
      snprintf(buffer, capacity, Pick("Sub-program %s is not found!", "サブプログラム%sが見つかりません!"),
               gNcErrorProgram);
      return 1;
    case ALARM_NC_ERROR + NC_ERROR_SUB_MEMORY:
      snprintf(buffer, capacity,
               Pick("Memory over! The NC data is too large to find sub-program %s.",
                    "メモリ不足: NCデータが大きすぎてサブプログラム%sを探せません!"),
               gNcErrorProgram);
      return 1;
    case ALARM_NC_ERROR + 12:
      snprintf(buffer, capacity,
               Pick("Sub-program calls nested deeper than %d levels!", "サブプログラムの呼び出しが%d重を超えています!"),
               (int)SUB_LEVEL_MAX);
      return 1;
    case ALARM_NC_ERROR + 6:
      WriteWithLine(buffer, capacity, logForm, Pick("Over Offset - Reverse Arc!", "過剰オフセット - 円弧が反転!"),
                    Pick("(%dLine)", "(%d行目)"));
      return 1;
    case ALARM_NC_ERROR + 13:
      WriteWithLine(buffer, capacity, logForm, Pick("Path data out of range!", "パスデータが範囲外です!"),
                    Pick("(%dLine)", "(%d行目)"));
      return 1;
    default:
      return 0;
  }
}

void ShowAlarm(WindowHandle, int32_t logFlag, const char *caption, int32_t code) {
  char text[512];
  if (!ReportAlarmText(code, logFlag, text, sizeof text)) return;
  if (logFlag) {
    if (!gLogFile) return;
    // A check names the block of the move that fired it, which the
    // compensation may have read blocks before the line last read.
    char line[32];
    snprintf(line, sizeof line, "(%d) - ", code < ALARM_NC_ERROR ? MoveNcLine() : gNcLineCounter);
    AppendLogText(gLogFile, line);
    AppendLogText(gLogFile, text);
    return;
  }
  ShowMessageBox(text, caption ? caption : "", MSGBOX_TOPMOST);
}

int32_t AlarmCodeOfPluginStatus(int32_t status) {
  char text[256];
  // -INT32_MIN does not exist; such a status names no alarm either.
  int32_t code = status < 0 && status > INT32_MIN ? -status : 0;
  return code > 0 && ReportAlarmText(code, 0, text, sizeof text) ? code : ALARM_PLUGIN_FAILED;
}

void PlayAlarmSound() {
  if (gSoundOn) PlaySystemSound("SystemHand");
}

int IsInterferenceStopping() {
  if (gRapidCutCheck == RAPID_CHECK_ON && RapidCheckFires()) return 1;
  if (gArborCheck == ARBOR_CHECK_YES && ArborCheckFires()) return 1;
  if (gHeightCheck == CHECK_ON && gOverLengthHit) return 1;
  if (gChipWidthCheck == CHECK_ON && gOverChipHit) return 1;
  if (gSpindleCheck == SPINDLE_CHECK_ON && SpindleCheckFires()) return 1;
  return 0;
}

int RecordInterferenceKinds() {
  if (!gAnyCheckStops) return 1;
  int recorded = 0;
  auto record = [&recorded](int kind) {
    gInterferenceKinds[kind] = 1;
    recorded = 1;
    if (gInterferenceState == 0) gInterferenceState = 1;
  };
  if (gArborCheck == ARBOR_CHECK_STOP) {
    if (gTaperHit)
      record(INTERFERENCE_TAPER);
    else if (gAttachmentHit)
      record(INTERFERENCE_ATTACHMENT);
    else if (gArborHit)
      record(INTERFERENCE_ARBOR);
  }
  if (gHeightCheck == CHECK_STOP && gOverLengthHit) record(INTERFERENCE_OVER_LENGTH);
  if (gChipWidthCheck == CHECK_STOP && gOverChipHit) record(INTERFERENCE_OVER_CHIP);
  if (gSpindleCheck == SPINDLE_CHECK_STOP && gMoveCutSomething) {
    if (gNcModalState.spindleDir == 0)
      record(INTERFERENCE_SPINDLE);
    else if (gSpindleCheckLimits && gNcModalState.spindleDir == 1) {
      if (gSpindleSpeed < gSpindleLowerLimit)
        record(INTERFERENCE_LOW_SPINDLE);
      else if (gSpindleSpeed > gSpindleUpperLimit)
        record(INTERFERENCE_OVER_SPINDLE);
    }
  }
  if (gRapidCutCheck == RAPID_CHECK_STOP) {
    if (gCurrentMove.motion == 0)
      record(INTERFERENCE_RAPID);
    else if (IsFeedTooFast())
      record(INTERFERENCE_TOO_FAST);
  }
  return recorded && !IsInterferenceStopping() ? 0 : 1;
}

// Shared with the detailed report: whether any pausing check fires now.
int AnyPausingCheckFires() {
  if (gArborCheck == ARBOR_CHECK_STOP && ArborCheckFires()) return 1;
  if (gHeightCheck == CHECK_STOP && gOverLengthHit) return 1;
  if (gChipWidthCheck == CHECK_STOP && gOverChipHit) return 1;
  if (gSpindleCheck == SPINDLE_CHECK_STOP && SpindleCheckFires()) return 1;
  if (gRapidCutCheck == RAPID_CHECK_STOP && RapidCheckFires()) return 1;
  return 0;
}
