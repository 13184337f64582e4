// The hand tools' command; see hand_tool_commands.h.
#include "mainwnd/hand_tool_commands.h"

#include "app/command_report.h"
#include "view/strokes.h"

int HandleHandToolParams(WindowHandle window, int, intptr_t) {
  ShowHandToolParametersDialog(window);
  ReportCommandDone();  // a cancelled dialog changes nothing, as asked
  return 0;
}
