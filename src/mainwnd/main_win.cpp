// The program's entry point: registers the main window class (its name is
// string resource 109), creates the main window and runs the message loop.
// Start-up and shutdown grow here as the subsystems arrive.
#include <windows.h>

#include "resource.h"

// ---- view painting: the view's own objects and paint (see below) ----
#include "mainwnd/pending_render_win.h"
#include "view/render_gdi.h"
#include "view/shade_gdi.h"

namespace {
char gWindowClass[100] = "PAXLOM2000";
char gWindowTitle[100] = "PAXLOM2000";

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // ---- view painting, until the main window's life cycle lands ----
    case WM_CREATE:
      CreateViewSurfaces(window);
      return 0;
    case WM_SIZE:
      ResizeViewSurfaces(window);
      return 0;
    case WM_PAINT:
      PaintMainView(window);
      return 0;
    // ---- end of view painting ----
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

ATOM RegisterMainClass(HINSTANCE instance) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PAXLOM));
  wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszMenuName = MAKEINTRESOURCEA(IDC_PAXLOM);
  wc.lpszClassName = gWindowClass;
  wc.hIconSm = wc.hIcon;
  return RegisterClassExA(&wc);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  LoadStringA(instance, IDC_PAXLOM, gWindowClass, sizeof gWindowClass);
  LoadStringA(instance, IDS_APP_TITLE, gWindowTitle, sizeof gWindowTitle);
  if (!RegisterMainClass(instance)) return 1;
  CreateGdiResources(instance);  // view painting
  HWND window = CreateWindowExA(0, gWindowClass, gWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 800, 600,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DeleteGdiResources();  // view painting
  return (int)msg.wParam;
}
