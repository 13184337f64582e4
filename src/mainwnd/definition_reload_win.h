// The main window's side of the definition-file change watch: the watch
// itself runs in defs (CheckDefinitionFiles); this part keeps the window
// from starting it again while its message boxes repaint the window, and
// brings the title, the sounds, the tool browser and the tool in the view
// up to date after a file was read again.
#ifndef PAXLOM_MAINWND_DEFINITION_RELOAD_WIN_H
#define PAXLOM_MAINWND_DEFINITION_RELOAD_WIN_H

#include <windows.h>

// Runs the watch once; nothing while a run is under way or paused. The
// window procedure calls it on WM_ACTIVATE, WM_PAINT and
// WM_WINDOWPOSCHANGED while gWindowCreated is 1.
void ReloadChangedDefinitionFiles(HWND hwnd);

#endif
