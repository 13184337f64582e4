// Alarms and the run's problem reports: the alarm texts in both languages and
// how an alarm is shown (message box) or logged (run log of unattended runs),
// the decision whether a fired check aborts or pauses the run, the
// interference reports ("interference.txt", the detailed
// "interference2.txt"), the close of the compensation's offset alarm list
// ("alarm.txt") and the limit logs of LIMITP / LIMITSP tools.
//
// The run driver and the data check call these after each step, move or run;
// the checks themselves are made by the cutting engine, which leaves its hit
// flags behind. Nothing here cuts, draws or decides when a run stops.
#ifndef PAXLOM_NC_ALARMS_H
#define PAXLOM_NC_ALARMS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef void *WindowHandle;

enum ALARM : int32_t {
  ALARM_NONE = 0,
  ALARM_RAPID = 1,
  ALARM_ARBOR = 2,
  ALARM_OVER_LENGTH = 3,
  ALARM_OVER_CHIP = 4,
  ALARM_TAPER = 5,
  ALARM_TOO_FAST = 6,
  ALARM_OVERLOAD = 7,
  ALARM_ATTACHMENT = 8,
  ALARM_SPINDLE_STOP = 9,
  ALARM_SPINDLE_RANGE = 10,
  ALARM_PLUGIN_FAILED = 11,  // a sim plug-in's status that names no alarm of this table
  ALARM_NC_ERROR = 100,      // + the NC error code 1-12
};

// Modes of "ARBOR CHECK" and of "HEIGHT CHECK" / "CHIP-W CHECK".
enum ArborCheckMode : int32_t {
  ARBOR_CHECK_NO = 0,
  ARBOR_CHECK_OUTPUT = 1,
  ARBOR_CHECK_CUT = 2,
  ARBOR_CHECK_YES = 3,
  ARBOR_CHECK_STOP = 4,
};
enum CheckMode : int32_t { CHECK_NO = 0, CHECK_OUTPUT = 1, CHECK_ON = 2, CHECK_STOP = 3 };
// "INTERFERENCE" and "SPINDLE CHECK".
enum { RAPID_CHECK_ON = 1, RAPID_CHECK_STOP = 2, SPINDLE_CHECK_ON = 1, SPINDLE_CHECK_STOP = 2 };

enum INTERFERENCE_KIND : int32_t {
  INTERFERENCE_RAPID = 0,
  INTERFERENCE_ARBOR = 1,
  INTERFERENCE_OVER_LENGTH = 2,
  INTERFERENCE_OVER_CHIP = 3,
  INTERFERENCE_TAPER = 4,
  INTERFERENCE_TOO_FAST = 5,
  INTERFERENCE_ATTACHMENT = 6,
  INTERFERENCE_SPINDLE = 7,
  INTERFERENCE_LOW_SPINDLE = 8,
  INTERFERENCE_OVER_SPINDLE = 9,
  INTERFERENCE_KIND_COUNT = 10,
};

extern uint8_t gInterferenceKinds[INTERFERENCE_KIND_COUNT];  // kinds recorded in this step
extern int32_t gInterferenceState;  // 0 nothing, 1 recorded in this step, 2 written
extern FILE *gInterferenceFile;
extern int32_t gInterference2Active;  // the detailed report is in use
extern int32_t gLastReportedLine;     // last NC line headed in the detailed report
extern FILE *gAlarmFile;              // "alarm.txt" of the compensation, or null
extern int32_t gAlarmRaised;          // the compensation raised the offset alarm in this block
extern FILE *gLimitLogFile;
extern int32_t gLimitLogMode;   // 1 LIMITP, 2 LIMITSP
extern int32_t gLimitLogLines;  // lines the run wrote to it

// A run output that could not be created or written: a message box titled
// with the text, the path as its body, or in batch mode and in automatically
// started runs a line "path - text" in the run log.
void ReportOutputFileProblem(const char *path, const char *english, const char *japanese);
// Set by ReportOutputFileProblem: an output of the run is missing or old.
// Cleared by the batch job before its first step.
extern int32_t gRunOutputLost;
// The same for a report file: "Cannot create the report file."
void ReportCreateFailure(const char *name);

// The alarm text of `code` in the user's language into the buffer; logForm
// picks the run-log wording where it differs. 1 written, 0 when the code has
// no text (the buffer is then empty).
int ReportAlarmText(int32_t code, int32_t logForm, char *buffer, size_t capacity);
// logFlag 0: message box titled with the alarm text, the caption (the NC
// path) as its text. logFlag 1: "(line) - " and the text into the run log
// without a line end. A code without text shows nothing.
void ShowAlarm(WindowHandle window, int32_t logFlag, const char *caption, int32_t code);
// The alarm of a sim plug-in's negative status: the code -status when the
// table has a text for it, else ALARM_PLUGIN_FAILED, so that a plug-in's
// failure is never shown as nothing.
int32_t AlarmCodeOfPluginStatus(int32_t status);
// The run's alert: "SystemHand" with "SOUND" on.
void PlayAlarmSound();

// 1 when a check in its abort mode fires in the current step.
int IsInterferenceStopping();
// Records the kinds of the checks in their pausing mode that fire. 0: the
// run pauses after the move; 1: it goes on, or ends when a check aborts.
int RecordInterferenceKinds();
// 1 when a check in its pausing mode fires in the current step.
int AnyPausingCheckFires();
void WriteInterferenceEntry();
void OpenInterference2Report();
void WriteInterference2Entry();
void CloseInterferenceFile();
void CloseAlarmFile();
void OpenLimitLog(int32_t toolNumber);
// Puts the limit log in place (a failure is reported as for a file that
// cannot be created). 1 saved, 0 none open or it failed.
int CloseLimitLog();

void ResetAlarmsState();

#endif
