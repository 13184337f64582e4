// Win32 half of start-up and shutdown (startup_win.cpp): the main window's
// class and creation, the wheel mouse, the visual-style and composition
// libraries, the window thread's ideal processor, and loading system
// libraries from the system folder only.
#ifndef PAXLOM_APP_STARTUP_WIN_H
#define PAXLOM_APP_STARTUP_WIN_H

#include <windows.h>

#include "app/startup.h"

ATOM RegisterMainClass(HINSTANCE instance);
// 1 created and shown, 0 failed (nothing shown).
int CreateMainWindow(HINSTANCE instance, int showCommand);

// The work area (the screen without the task bar) of the monitor nearest
// to a rectangle of screen pixels.
ScreenRect WorkAreaNearest(const RECT &rect);

// Loads a system library by name from the system folder, never from the
// current (data) folder or the path. Null when it is not there.
HMODULE LoadSystemLibrary(const char *name);

void SetUpWheelMouse();
int LoadThemeLibrary();
void FreeThemeLibrary();
void EnableDialogTheme(HWND dialog);
void QueryDwmComposition(int32_t *newerOs, int32_t *composition);
void SetMainThreadIdealProcessor();

#endif
