// What the model loaders, the STL import and the work edits need from the
// shell above them: the progress display, the message pump, the escape key,
// the messages (which go to the run log in batch mode) and the view's clip
// region. The main window fills gWorkShellHooks before its
// commands run (InstallWorkShellHooks); tests fill it with recorders. An
// empty entry does nothing, except that a message without a hook is shown
// in a plain message box.
#ifndef PAXLOM_WORK_WORK_SHELL_H
#define PAXLOM_WORK_WORK_SHELL_H

#include <cstdint>

struct WorkShellHooks {
  // A progress display for `total` steps with its two captions.
  void (*openProgress)(void *owner, uint32_t total, const char *japanese, const char *english);
  void (*addProgress)(uint32_t steps);
  void (*updateProgress)();
  void (*closeProgress)();
  // Lets one waiting message through, when the window asks for that.
  void (*pumpMessages)();
  // Returns the button pressed (MessageBoxAnswer).
  int (*showMessage)(const char *caption, const char *text, unsigned flags);
  // 1 when a long edit should end now: the escape key is down with the main
  // window in front (or the window is waiting to close); 0 in batch mode.
  int (*isEscapeDown)();
  // Selects the view's clip region into a device context (an HDC).
  void (*selectViewClip)(void *dc);
};
extern WorkShellHooks gWorkShellHooks;

void OpenWorkProgress(void *owner, uint32_t total, const char *japanese, const char *english);
void AddWorkProgress(uint32_t steps);
void UpdateWorkProgress();
void CloseWorkProgress();
void PumpWorkMessages();
int ShowWorkMessage(const char *caption, const char *text, unsigned flags);
int IsWorkEscapeDown();
void SelectWorkViewClip(void *dc);

#endif
