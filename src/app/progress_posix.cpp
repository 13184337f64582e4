// The window side of the progress display in the native build: there are no
// windows and no message queue, so nothing is shown or pumped.
#include "app/progress.h"

WindowHandle CreateProgressDialog(WindowHandle, const char *) { return nullptr; }
void PlaceProgressDialog(WindowHandle, WindowHandle) {}
void RefreshProgressDialog(WindowHandle) {}
void DestroyProgressDialog(WindowHandle) {}
void SetWindowCaption(WindowHandle, const char *) {}
void PumpOneMessage() {}
int IsCtrlKeyDown() { return 0; }
