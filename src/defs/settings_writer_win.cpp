// The main window's normal placement for the settings writer (Win32).
#include <windows.h>

#include "defs/settings_writer.h"

int ReadWindowPlacement(WindowHandle window, SavedPlacement *placement) {
  HWND hwnd = (HWND)window;
  if (!hwnd || IsIconic(hwnd)) return 0;
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd, &wp)) return 0;
  placement->show = (int32_t)wp.showCmd;
  placement->left = wp.rcNormalPosition.left;
  placement->top = wp.rcNormalPosition.top;
  placement->right = wp.rcNormalPosition.right;
  placement->bottom = wp.rcNormalPosition.bottom;
  return 1;
}
