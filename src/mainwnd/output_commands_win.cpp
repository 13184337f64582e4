// The window side of the print and image commands: the picture from the
// off-screen picture gMemDc, the print dialog and the GDI print job.
#include <windows.h>
#include <commdlg.h>

#include "app/startup.h"  // gMainWindow
#include "mainwnd/main_window_win.h"
#include "mainwnd/output_commands.h"
#include "view/picture_capture_gdi.h"
#include "view/png_snapshot.h"
#include "view/shade_gdi.h"  // cursors
#include "view/view_state.h"

namespace {
// Kept for the window's life, so that a second print offers the choices of
// the first.
PRINTDLGA gPrintDlg;

// The tool and the triad are drawn in only when the file is written, so
// that a cancelled file dialog leaves no tool in gMemDc.
void PrepareImage(WindowHandle window) {
  gRerender = 0;
  SetViewCursor(gWaitCursor);
  RenderFullDetailForCopy((HWND)window);
}

int SaveViewImage(const char *path) {
  DrawToolAndTriadForCopy();
  const int written = SaveViewImagePng(path, gMemDc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight);
  EndCopyPicture();
  return written;
}

// The default printer, proposed in landscape. 0 when there is none.
int SetUpPrinter(HWND hwnd) {
  gPrintDlg = PRINTDLGA{};
  gPrintDlg.lStructSize = sizeof gPrintDlg;
  gPrintDlg.hwndOwner = hwnd;
  gPrintDlg.Flags = PD_RETURNDEFAULT;
  if (!PrintDlgA(&gPrintDlg)) {
    gPrintDlg = PRINTDLGA{};
    return 0;
  }
  if (DEVMODEA *mode = gPrintDlg.hDevMode ? (DEVMODEA *)GlobalLock(gPrintDlg.hDevMode) : nullptr) {
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->dmFields |= DM_ORIENTATION;
    // Unlocked again: the dialog may replace the block with a new one.
    GlobalUnlock(gPrintDlg.hDevMode);
  }
  gPrintDlg.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
  gPrintSetupDone = 1;
  return 1;
}

void DeletePrinterDc() {
  if (gPrintDlg.hDC) DeleteDC(gPrintDlg.hDC);
  gPrintDlg.hDC = nullptr;
}

// The pages: nCopies times the picture, stretched to the printer's
// resolution. PRINT_DONE or PRINT_FAILED.
int PrintPicture(HDC printer, const CapturedPicture &picture) {
  int32_t width = 0, height = 0;
  PrintedPictureSize(gViewWidth, gViewHeight, GetDeviceCaps(printer, LOGPIXELSX), GetDeviceCaps(printer, LOGPIXELSY),
                     GetDeviceCaps(gMemDc, LOGPIXELSX), GetDeviceCaps(gMemDc, LOGPIXELSY),
                     GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES), &width, &height);
  DOCINFOA doc = {};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "PAXLOM2000";
  if (StartDocA(printer, &doc) <= 0) return PRINT_FAILED;
  SetViewCursor(gWaitCursor);
  // The stretch happens on the printer's DC, so its mode is the one that counts.
  SetStretchBltMode(printer, COLORONCOLOR);
  int ok = 1;
  for (int copy = 0; ok && copy < gPrintDlg.nCopies; copy++) {
    ok = StartPage(printer) > 0;
    ok = ok && StretchDIBits(printer, 0, 0, width, height, 0, 0, gViewWidth, gViewHeight, picture.bits,
                             &picture.info, DIB_RGB_COLORS, SRCCOPY) != (int)GDI_ERROR;
    ok = EndPage(printer) > 0 && ok;
  }
  if (!ok) {
    AbortDoc(printer);
    return PRINT_FAILED;
  }
  return EndDoc(printer) > 0 ? PRINT_DONE : PRINT_FAILED;
}

int PrintView(WindowHandle window) {
  HWND hwnd = (HWND)window;
  RenderFullDetailForCopy(hwnd);
  if (!gPrintSetupDone && !SetUpPrinter(hwnd)) {
    UpdateViewCursor();
    return PRINT_NO_PRINTER;
  }
  SetViewCursor(gWaitCursor);
  if (!PrintDlgA(&gPrintDlg)) {
    UpdateViewCursor();
    // No error code: the user cancelled; else the dialog had no printer to offer.
    return CommDlgExtendedError() == 0 ? PRINT_CANCELLED : PRINT_NO_PRINTER;
  }
  HDC printer = gPrintDlg.hDC;
  int outcome = PRINT_FAILED;
  if (!printer) {
    outcome = PRINT_FAILED;
  } else if (!(GetDeviceCaps(printer, RASTERCAPS) & (RC_BITBLT | RC_STRETCHDIB))) {
    outcome = PRINT_NO_RASTER;
  } else {
    DrawToolAndTriadForCopy();
    CapturedPicture picture;
    if (CapturePicture(gMemDc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, &picture)) {
      outcome = PrintPicture(printer, picture);
      ReleasePicture(&picture);
    }
    EndCopyPicture();
  }
  // Each print dialog makes a DC of its own.
  DeletePrinterDc();
  UpdateViewCursor();
  return outcome;
}
}  // namespace

void InstallOutputCommandHooks() {
  gOutputCommandHooks.prepareImage = PrepareImage;
  gOutputCommandHooks.saveViewImage = SaveViewImage;
  gOutputCommandHooks.printView = PrintView;
}

void ReleasePrinterSetup() {
  if (!gPrintSetupDone) return;
  DeletePrinterDc();
  if (gPrintDlg.hDevMode) GlobalFree(gPrintDlg.hDevMode);
  if (gPrintDlg.hDevNames) GlobalFree(gPrintDlg.hDevNames);
  gPrintDlg = PRINTDLGA{};
  gPrintSetupDone = 0;
}
