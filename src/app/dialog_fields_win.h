// A dialog's number fields on Windows; the text rules are dialog_fields.h's.
#ifndef PAXLOM_APP_DIALOG_FIELDS_WIN_H
#define PAXLOM_APP_DIALOG_FIELDS_WIN_H

#include <windows.h>

#include "app/dialog_fields.h"

// The value written with a printf format such as "%8.3f" (FormatFieldNumber).
void SetDlgItemDouble(HWND dialog, int control, const char *format, double value);
// The field's first 24 characters as a number; 0 for text that is not one.
double GetDlgItemDouble(HWND dialog, int control);
// GetDlgItemDouble of a field filled with value by SetDlgItemDouble(format):
// value itself while the field still shows it (FieldShowsValue).
double GetDlgItemDoubleKeeping(HWND dialog, int control, const char *format, double value);
// The number of GetDlgItemDouble without its fraction, as far as an int
// holds it (a larger one is the largest, not a number of the other sign).
int GetDlgItemWhole(HWND dialog, int control);
// The field's first 24 characters evaluated (EvaluateSimpleExpression).
double GetDlgItemExpression(HWND dialog, int control);

// The module that holds the program's dialogs and bitmaps.
HINSTANCE ResourceModule();
// A modal dialog of the program's resources: 1 when it ended with 1 (OK),
// 0 on any other end or when it could not be shown.
int RunResourceDialog(HWND owner, int dialogId, DLGPROC proc, LPARAM param = 0);

#endif
