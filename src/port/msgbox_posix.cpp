// Message boxes in the native build: there is no desktop, so the box goes to
// standard error and is answered with its default button.
#include <cstdio>

#include "port/port.h"
#include "port/port_internal.h"

int ShowPlatformMessageBox(const char *caption, const char *text, unsigned flags) {
  fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
  return (flags & 0xF) == MSGBOX_YESNO ? MSGBOX_ANSWER_NO : MSGBOX_ANSWER_OK;
}
