// The command palette on Windows: the labels from the label table, and a
// press sends the button's key to the main window as if typed there. The
// palette never keeps the keyboard focus, so the keys stay the main
// window's.
#include "app/command_palette_win.h"

#include "app/command_palette.h"
#include "app/menus.h"  // gCommandMenuLabels

namespace {
void FocusOwner(HWND dialog) {
  if (HWND owner = GetWindow(dialog, GW_OWNER)) SetFocus(owner);
}
}  // namespace

INT_PTR CALLBACK CommandMenuDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowTextA(dialog, gCommandMenuLabels[0]);
      for (int i = 0; i < PALETTE_BUTTON_COUNT; i++)
        SetDlgItemTextA(dialog, kPaletteButtons[i].control, gCommandMenuLabels[i + 1]);
      return FALSE;  // no focus for the palette
    case WM_MOVE:
    case WM_NCMOUSEMOVE:
      FocusOwner(dialog);
      return FALSE;
    case WM_ACTIVATE:
      // Activated by the system, not by a click on a button (which must
      // reach the button): a window manager activates the palette when it
      // appears or when a dialog above it closes, and the keys typed next
      // would press its buttons instead of reaching the main window. Posted:
      // the focus cannot move while the activation is under way.
      if (LOWORD(wParam) == WA_ACTIVE) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      return FALSE;
    case WM_COMMAND: {
      const int control = LOWORD(wParam);
      if (control == IDOK) {
        FocusOwner(dialog);
        return TRUE;
      }
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      const int key = PressPaletteButton(control);
      if (key == 0) return FALSE;
      if (HWND owner = GetWindow(dialog, GW_OWNER)) SendMessageA(owner, WM_KEYDOWN, (WPARAM)key, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}
