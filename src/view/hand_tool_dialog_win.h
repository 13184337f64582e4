// The procedure of dialog 137 (the hand tools' sizes), for callers that
// bring the dialog template themselves.
#ifndef PAXLOM_VIEW_HAND_TOOL_DIALOG_WIN_H
#define PAXLOM_VIEW_HAND_TOOL_DIALOG_WIN_H

#include <windows.h>

INT_PTR CALLBACK HandToolParametersDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
