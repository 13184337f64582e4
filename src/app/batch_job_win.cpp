// The batch job's steps go to the main window with SendMessageA, so each has
// finished (or its run has paused) when the next one is sent.
#include <windows.h>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/startup.h"
#include "view/view_state.h"

namespace {
void SendToMainWindow(void *, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  SendMessageA((HWND)gMainWindow, message, (WPARAM)wParam, (LPARAM)lParam);
}
const CommandSink kMainWindow = {SendToMainWindow, nullptr};
}  // namespace

const CommandSink *GetMainWindowSink() { return &kMainWindow; }
