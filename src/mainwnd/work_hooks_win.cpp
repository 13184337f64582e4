// The Win32 side of the work layer's shell hooks: everything the portable
// install gives, and the view's clip region selected into the device
// context of the comparison with the basic model. Set once the main window
// exists.
#include "mainwnd/main_window_win.h"
#include "mainwnd/work_commands.h"
#include "work/work_shell.h"

namespace {
void SelectViewClipIntoDc(void *dc) { SelectClipRgn(static_cast<HDC>(dc), gViewClipRgn); }
}  // namespace

void InstallWorkWindowHooks() {
  InstallWorkShellHooks();
  gWorkShellHooks.selectViewClip = SelectViewClipIntoDc;
  InstallWorkDefineHooks();
}
