// Message boxes on Windows: modal and topmost, owned by no window.
#include <windows.h>

#include "port/port.h"
#include "port/port_internal.h"

int ShowPlatformMessageBox(const char *caption, const char *text, unsigned flags) {
  return MessageBoxA(nullptr, text ? text : "", caption ? caption : "", flags | MB_TOPMOST);
}
