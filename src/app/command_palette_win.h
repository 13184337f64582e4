// The command palette's dialog procedure (dialog 226), which the main
// window creates modeless at start; its buttons are command_palette.h's.
#ifndef PAXLOM_APP_COMMAND_PALETTE_WIN_H
#define PAXLOM_APP_COMMAND_PALETTE_WIN_H

#include <windows.h>

INT_PTR CALLBACK CommandMenuDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
