// Stand-in definition; see pending_cmdline_win.h.
#include "app/pending_cmdline_win.h"

HWND gMainWindow = nullptr;
