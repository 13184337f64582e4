// Message boxes on Windows: modal and topmost, owned by the main window (or
// by its modal dialog that is up), so that no command of the window can be
// started while a box waits for its answer.
#include <windows.h>

#include "port/port.h"
#include "port/port_internal.h"

int ShowPlatformMessageBox(const char *caption, const char *text, unsigned flags) {
  HWND owner = (HWND)MessageBoxOwner();
  if (owner && !IsWindow(owner)) owner = nullptr;
  HWND active = GetActiveWindow();
  if (owner && active && active != owner && !IsWindowEnabled(owner)) owner = active;
  return MessageBoxA(owner, text ? text : "", caption ? caption : "", flags | MB_TOPMOST);
}
