// The progress display of long operations and the message pump that keeps
// the window alive while they run on the window thread.
//
// The operations count their work with `AddProgress` / `StepProgress`; the
// display shows the count as a per-mille value, in the modeless progress
// window (dialog 222) or, in batch mode, in the owner's caption, which is
// throttled to change about every 700 ms. `PumpMessages` lets one queued
// message through every three seconds. The decisions (totals, texts, the
// caption throttle, which message the pump may dispatch) are portable; the
// window work is in progress_win.cpp (progress_posix.cpp: nothing). It does
// not know the operations: the run driver, the data check, the imports and
// the work edits call it.
#ifndef PAXLOM_APP_PROGRESS_H
#define PAXLOM_APP_PROGRESS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// How `OpenProgressWindow` finds the total.
enum ProgressTotalKind : int32_t {
  PROGRESS_TOTAL_FILE_SIZE = 0,        // bytes of the NC file
  PROGRESS_TOTAL_COUNT = 1,            // the count given
  PROGRESS_TOTAL_PLUGIN_BLOCKS = 2,    // PXREADTOTALBLOCK of the read plug-in
  PROGRESS_TOTAL_MAIN_PROGRAM = 1000,  // bytes of the main program held in memory
};

enum {
  PROGRESS_BASE_SIZE = 25,    // caption base: 24 characters and the terminator
  PROGRESS_TEXT_SIZE = 64,
  PROGRESS_BAR_MAX = 1001,
  PROGRESS_CAPTION_PERIOD_MS = 700,
  PUMP_PERIOD_MS = 3000,
};

struct ProgressState {
  uint32_t total;    // at least 1
  uint32_t counter;
  double scale;      // 1000 / total
  int32_t perMille;  // the value of the last update
  int32_t lastShown;
  int32_t firstShown;
  WindowHandle window;  // the dialog, or in batch mode the owner
  int32_t batch;        // the display is the owner's caption
  int32_t runReports;   // the NC source of a run counts progress
  char captionBase[PROGRESS_BASE_SIZE];
  int32_t callsSinceChange;
  int32_t captionInterval;  // calls between caption changes
  uint32_t lastChangeMs;
  char text[PROGRESS_TEXT_SIZE];  // the text last shown (window text or caption)
};
extern ProgressState gProgress;
extern uint32_t gLastPumpTick;
// A close of the main window that came while a long operation ran on the
// window thread (taken by the pump, or sent to the window meanwhile): kept
// here instead of destroying the window under the operation. A run ends as
// by the escape key; the message loop closes the window once the command
// has returned.
extern int32_t gCloseRequested;
// Above 0 while PumpMessages takes a message: messages that other threads
// send to the window arrive then.
extern int32_t gPumpDepth;
extern int32_t gPumpMessages;  // long operations let messages through

void ResetProgressState();

void OpenProgressWindow(WindowHandle owner, int32_t totalKind, uint32_t count, const char *ncPath,
                        const char *japaneseCaption, const char *englishCaption);
void ShowProgressWindow(WindowHandle owner);
void AddProgress(uint32_t n);
void StepProgress();
uint32_t GetProgress();
void UpdateProgress();
void CloseProgressWindow();
void OpenProgressForRun(WindowHandle owner, const char *ncPath, const char *japaneseCaption,
                        const char *englishCaption);
// The argument is kept for the callers; the count is advanced by the source.
void UpdateProgressForRun(int32_t n);
// Sub-programs have no bar of their own: the file's bar goes on counting.
void UpdateSubProgramProgress(int32_t level);
void CloseProgressForRun();
void PumpMessages();
// 1 draw in full detail, 0 not ("DISPLAY GUIDANCE").
int AskDetailDisplay(WindowHandle window);

// ---- portable pieces, also used by progress_win.cpp ----

// The total for a kind (at least 1).
uint32_t FindProgressTotal(int32_t totalKind, uint32_t count, const char *ncPath);
// counter x scale rounded half up.
int32_t ComputePerMille(uint32_t counter, double scale);
// "%5.1f%%" of a per-mille value, e.g. " 33.3%".
void FormatPerMille(int32_t perMille, char *text, size_t capacity);

// What WM_COMMAND 1 of the dialog shows: the bar first at firstBar (when not
// -1), then at bar; text is the new text. 0 when nothing changes.
struct ProgressRefresh {
  int32_t firstBar;
  int32_t bar;
  char text[PROGRESS_TEXT_SIZE];
};
int PrepareProgressRefresh(ProgressRefresh *refresh);
// The caption interval after a change that came elapsedMs after the last.
int32_t NextCaptionInterval(int32_t interval, uint32_t elapsedMs);

// 1 when a pump at `now` is due after the last at `last`.
int IsPumpDue(uint32_t now, uint32_t last);

// A queued message as the pump sees it (Win32 values).
struct PumpedMessage {
  uint32_t message;
  uintptr_t wParam;
};
enum PumpMessageIds : uint32_t {
  PUMP_WM_CLOSE = 0x0010,
  PUMP_WM_QUIT = 0x0012,
  PUMP_WM_KEYDOWN = 0x0100,
  PUMP_WM_COMMAND = 0x0111,
  PUMP_WM_TIMER = 0x0113,
  PUMP_WM_DROPFILES = 0x0233,
};
enum PumpAction : int32_t {
  PUMP_DISCARD = 0,
  PUMP_DISPATCH = 1,
  PUMP_KEEP = 2,  // put back at the end of the queue for the message loop;
                  // the main window's close is kept in gCloseRequested
};
int32_t ChoosePumpAction(const PumpedMessage *message, int ctrlDown);
// Keys of the main window that would change the work model or start a run;
// refused while a run is active or paused.
int IsKeyRefusedDuringRun(uint32_t virtualKey, int ctrlDown);
// 1 for the commands that start or resume a run.
int IsRunResumeCommand(uint32_t commandId);

// ---- window side (progress_win.cpp / progress_posix.cpp) ----

// Creates dialog 222 hidden at the view's corner, captions it and shows it;
// null when it cannot be made (natively always).
WindowHandle CreateProgressDialog(WindowHandle owner, const char *caption);
void PlaceProgressDialog(WindowHandle dialog, WindowHandle owner);
void RefreshProgressDialog(WindowHandle dialog);
void DestroyProgressDialog(WindowHandle dialog);
void SetWindowCaption(WindowHandle window, const char *text);
// Takes one message off the thread's queue and acts on ChoosePumpAction.
void PumpOneMessage();
// 1 while the Ctrl key is down.
int IsCtrlKeyDown();

#endif
