// Win32 stand-ins of pending_mainwnd_win.h.
#include "app/pending_mainwnd_win.h"

INT_PTR CALLBACK CommandMenuDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
