// The tool browser's dialog procedure (dialog 214, modeless).
#ifndef PAXLOM_APP_TOOL_BROWSER_WIN_H
#define PAXLOM_APP_TOOL_BROWSER_WIN_H

#include <windows.h>

INT_PTR CALLBACK ToolBrowserDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
