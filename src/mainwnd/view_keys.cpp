// The window-free rules of the keys; see view_keys.h.
#include "mainwnd/view_keys.h"

#include <algorithm>
#include <cstdio>

#include "app/command_report.h"
#include "defs/define_settings.h"
#include "mainwnd/mouse_modes.h"  // gInputHooks
#include "view/input_state.h"
#include "view/view_state.h"

double gStartControlPoint[3] = {0.0, 0.0, 0.0};

namespace {

int SetTurn(float a) {
  if (gViewAngleA == a && !gCtrlHeld) return VIEW_KEY_NONE;
  gViewAngleA = a;
  return VIEW_KEY_APPLY;
}

int SetTurnAndTilt(float a, float b) {
  if (gViewAngleA == a && gViewAngleB == b && !gCtrlHeld) return VIEW_KEY_REDRAW;
  gViewAngleA = a;
  gViewAngleB = b;
  return VIEW_KEY_APPLY;
}

}  // namespace

int ApplyAngleKey(int key) {
  switch (key) {
    case '1': return SetTurn(225.0f);
    case '2': return SetTurn(135.0f);
    case '3': return SetTurn(45.0f);
    case '4': return SetTurn(315.0f);
    case '5': {
      double a = gViewTurn - 15;
      gViewAngleA = (float)(a < 0 ? a + 360 : a);
      return VIEW_KEY_APPLY;
    }
    case '6': {
      double a = gViewTurn + 15;
      gViewAngleA = (float)(a >= 360 ? a - 360 : a);
      return VIEW_KEY_APPLY;
    }
    case '7': {
      float a = gViewAngleA + 180.0f;
      gViewAngleA = a >= 360.0f ? a - 360.0f : a;
      return VIEW_KEY_APPLY;
    }
    case '8': return SetTurnAndTilt(0.0f, 90.0f);
    case '9': return SetTurnAndTilt(270.0f, 90.0f);
    case '0': return SetTurnAndTilt(0.0f, 0.0f);
    case 'U':
      if (!(gViewAngleB > 0 || gCtrlHeld)) return VIEW_KEY_NONE;
      // Steps of 10 between 5 and 85, so the top and side views are one step off.
      gViewAngleB = std::max(gViewAngleB - 10.0f, 0.0f);
      if (gViewAngleB == 80.0f) gViewAngleB = 85.0f;
      return VIEW_KEY_APPLY;
    case 'D':
      if (!(gViewAngleB < 90 || gCtrlHeld)) return VIEW_KEY_NONE;
      gViewAngleB = std::min(gViewAngleB + 10.0f, 90.0f);
      if (gViewAngleB == 10.0f) gViewAngleB = 5.0f;
      return VIEW_KEY_APPLY;
    default: return VIEW_KEY_NONE;
  }
}

namespace {
int DifferenceKeyShown(int key) { return key == '+' ? 2 : key == '-' ? 3 : 1; }
}  // namespace

int NextDifferenceShown(int shown, int key) {
  const int wanted = DifferenceKeyShown(key);
  return shown == wanted ? 0 : wanted;
}

int DifferenceKeySide(int key) { return key == '+' ? 1 : key == '-' ? -1 : 0; }

int IsInsideZoomMargins(int x, int y) {
  const int32_t mx = (int32_t)(gViewWidth / gExpandRate * 0.5), my = (int32_t)(gViewHeight / gExpandRate * 0.5);
  return x > gViewRect.left + mx && x < gViewRect.right - mx && y > gViewRect.top + my && y < gViewRect.bottom - my;
}

int SaveWithNumberedFallback(int (*save)(const char *name, void *context), void *context, char *name,
                             size_t capacity) {
  for (int i = 0; i <= 9; i++) {
    if (i == 0)
      snprintf(name, capacity, "tmp.png");
    else
      snprintf(name, capacity, "tmp%d.png", i);
    if (save(name, context)) return 1;
  }
  return 0;
}

int HandleToolDisplay(WindowHandle, int, intptr_t) {
  if (gInputHooks.postKey) gInputHooks.postKey('T');
  ReportCommandDone();
  return 0;
}


void ResetViewKeyState() {
  for (double &v : gStartControlPoint) v = 0.0;
}
