// The version and environment dialog (dialog 103): the product text, the
// operating system, the wheel support, the work model's memory, the memory
// status and the number of other top-level windows, refreshed every second.
// The texts are made here (tested natively); the dialog is
// version_dialog_win.cpp, opened by IDM_VERSION_INFO.
#ifndef PAXLOM_APP_VERSION_DIALOG_H
#define PAXLOM_APP_VERSION_DIALOG_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

extern const char kProductText[];  // "PAXLOM2000" and the edition
// "(Wheel Type/98)", "(Wheel Type/NT)"; null keeps the resource's text.
const char *GetWheelTypeText(int32_t wheelMode);
// A count with "," between groups of three digits ("1,234,567"); out holds
// at least 24 bytes.
void FormatKbCount(long value, char *out, size_t capacity);
// The work model's memory in KB, or "undefined " without one.
void FormatWorkSizeKb(unsigned bytes, char *out, size_t capacity);
void FormatOsLine(const char *osName, char *out, size_t capacity);

// Modal; blocks until OK or Cancel (version_dialog_win.cpp).
void ShowVersionDialog(WindowHandle owner);

#endif
