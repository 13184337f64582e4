// The main window's Win32 side: its window procedure, the drawing surfaces
// it creates for every drawing routine, and the message-group handlers that
// the procedure routes to (main_window_*_win.cpp).
#ifndef PAXLOM_MAINWND_MAIN_WINDOW_WIN_H
#define PAXLOM_MAINWND_MAIN_WINDOW_WIN_H

#include <windows.h>

#include "mainwnd/main_window.h"

// gClientRect and gScreenRect (main_window.h) are laid out like RECT.
static_assert(sizeof(ScreenRect) == sizeof(RECT), "ScreenRect must match RECT");
inline RECT *AsRect(ScreenRect *r) { return reinterpret_cast<RECT *>(r); }

extern PAINTSTRUCT gPaint;  // its hdc is the DC the drawing routines use
extern HFONT gPanelFont;
extern HRGN gViewClipRgn;
extern HDC gMemDc;  // off-screen picture, as large as the desktop
extern HBITMAP gMemBitmap;

// What MainWindowProc passes unserved messages to: DefWindowProcA (tests
// put a recorder here).
extern WNDPROC gMainDefaultProc;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// main_window_win.cpp
void HandleCreate(HWND hwnd);
void HandleDestroy(HWND hwnd);

// main_window_size_win.cpp
void UpdateFrameMeasures(HWND hwnd);
void MakeViewRect(HWND hwnd);
void HandleSize(HWND hwnd);
void HandleMove(HWND hwnd);
// Where the command palette and the tool browser go beside the window.
void PlaceToolWindowsOnScreen(HWND hwnd, int32_t *paletteLeft, int32_t *paletteTop, int32_t *browserLeft,
                              int32_t *browserTop);
void PlaceShownToolWindows(HWND hwnd);
// The first interactive paint arms the command-line job's start.
void ArmInteractiveAutoStart(HWND hwnd);

// main_window_paint_win.cpp
void HandlePaint(HWND hwnd);
void HandleTimer(HWND hwnd, WPARAM id);
// The picture projected and painted again for the window's new size.
void RenderSettledResize(HWND hwnd);
// The change watch is asked for by activations and moves and runs from the
// window's queue: its message boxes must not open inside the message that
// asked (under Wine a box opened while the window system's event is handled
// gets no input, and the program hangs). Requests while one is queued are
// one. Paints run it at once.
const UINT WM_WATCH_DEFINITIONS = WM_APP + 1;
void WatchDefinitionFiles(HWND hwnd);
void HandleDefinitionWatchRequest(HWND hwnd);
// A new window: a request of a window that is gone was never handled.
void ForgetDefinitionWatchRequest();

// commands_win.cpp: 0 for an id the command table does not serve, so the
// procedure can pass it on; else 1 with the handler's result.
int HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT *result);

// main_window_keys_win.cpp: WM_KEYDOWN and WM_KEYUP.
void HandleKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The picture a copy, a snapshot, a print or an image takes: rendered again
// cell by cell when it was drawn in blocks and the user wants it (with the
// wait cursor then), and the tool and the triad drawn into gMemDc.
// PrepareFullDetailCopy does both, clearing gRerender and showing the wait
// cursor first. EndCopyPicture takes the tool out of gMemDc again once the
// copy is made.
void RenderFullDetailForCopy(HWND hwnd);
void DrawToolAndTriadForCopy();
void PrepareFullDetailCopy(HWND hwnd);
void EndCopyPicture();

// main_window_mouse_win.cpp: the mouse messages and the spin and
// wheel-settle timers; the window services of the input commands.
void HandleMouse(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void HandleViewTimer(HWND hwnd, WPARAM id);
void InstallInputHooks(HWND hwnd);

// main_window_input_win.cpp: dropped files, the panel's repeat timer and
// the wheel driver's message.
void HandleDropFiles(HWND hwnd, WPARAM wParam);
void HandleRunWaitTimer(HWND hwnd);
void HandlePanelRepeatTimer(HWND hwnd);
void RepostWheelMessage(HWND hwnd, WPARAM wParam, LPARAM lParam);

// work_hooks_win.cpp: the work layer's shell hooks, with the view's clip
// region for the comparison with the basic model.
void InstallWorkWindowHooks();
// work_define_win.cpp: the window services of the definitions and loads.
void InstallWorkDefineHooks();
// output_commands_win.cpp: the picture and the printer of the print and
// image commands; the printer's DC and blocks released at the window's end.
void InstallOutputCommandHooks();
void ReleasePrinterSetup();

#endif
