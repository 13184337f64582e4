// A dialog's number fields on Windows; see dialog_fields_win.h.
#include "app/dialog_fields_win.h"

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"       // gInstance
#include "defs/line_reader.h"  // TruncateToInt

namespace {
char gFieldText[DIALOG_FIELD_TEXT_SIZE];

const char *ReadField(HWND dialog, int control) {
  gFieldText[0] = 0;
  GetDlgItemTextA(dialog, control, gFieldText, sizeof gFieldText);
  return gFieldText;
}
}  // namespace

void SetDlgItemDouble(HWND dialog, int control, const char *format, double value) {
  FormatFieldNumber(gFieldText, format, value);
  SetDlgItemTextA(dialog, control, gFieldText);
}

double GetDlgItemDouble(HWND dialog, int control) { return atof(ReadField(dialog, control)); }

double GetDlgItemDoubleKeeping(HWND dialog, int control, const char *format, double value) {
  const double read = GetDlgItemDouble(dialog, control);
  return FieldShowsValue(read, value, format) ? value : read;
}

int GetDlgItemWhole(HWND dialog, int control) { return TruncateToInt(GetDlgItemDouble(dialog, control)); }

double GetDlgItemExpression(HWND dialog, int control) {
  double value = 0.0;
  EvaluateSimpleExpression(ReadField(dialog, control), &value);
  return value;
}

HINSTANCE ResourceModule() { return gInstance ? (HINSTANCE)gInstance : GetModuleHandleA(nullptr); }

int RunResourceDialog(HWND owner, int dialogId, DLGPROC proc, LPARAM param) {
  return DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(dialogId), owner, proc, param) == 1 ? 1 : 0;
}
