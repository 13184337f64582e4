// The shell hooks of work_shell.h and their null-safe calls.
#include "work/work_shell.h"

#include "port/port.h"

WorkShellHooks gWorkShellHooks = {};

void OpenWorkProgress(void *owner, uint32_t total, const char *japanese, const char *english) {
  if (gWorkShellHooks.openProgress) gWorkShellHooks.openProgress(owner, total, japanese, english);
}

void AddWorkProgress(uint32_t steps) {
  if (gWorkShellHooks.addProgress) gWorkShellHooks.addProgress(steps);
}

void UpdateWorkProgress() {
  if (gWorkShellHooks.updateProgress) gWorkShellHooks.updateProgress();
}

void CloseWorkProgress() {
  if (gWorkShellHooks.closeProgress) gWorkShellHooks.closeProgress();
}

void PumpWorkMessages() {
  if (gWorkShellHooks.pumpMessages) gWorkShellHooks.pumpMessages();
}

int ShowWorkMessage(const char *caption, const char *text, unsigned flags) {
  if (gWorkShellHooks.showMessage) return gWorkShellHooks.showMessage(caption, text, flags);
  return ShowMessageBox(caption, text, flags);
}

int IsWorkEscapeDown() { return gWorkShellHooks.isEscapeDown ? gWorkShellHooks.isEscapeDown() : 0; }

void SelectWorkViewClip(void *dc) {
  if (gWorkShellHooks.selectViewClip && dc) gWorkShellHooks.selectViewClip(dc);
}
