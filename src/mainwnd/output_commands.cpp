// Print and image commands of the main window; see output_commands.h.
#include "mainwnd/output_commands.h"

#include <cstdio>

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "app/menus.h"
#include "defs/settings.h"         // gDmfDir
#include "mainwnd/commands.h"      // gCommandHooks
#include "mainwnd/work_commands.h"  // gImagePath, MayAskUser
#include "port/port.h"

int32_t gPrintSetupDone = 0;
OutputCommandHooks gOutputCommandHooks = {};

namespace {
const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

const char *NoWindowText() { return Text("there is no window to take the picture from", "画像を取るウィンドウがありません"); }

void ShowAndReport(const char *caption, const char *text) {
  ShowMessageOrLog(caption, text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", text);
}
}  // namespace

void PrintedPictureSize(int32_t viewWidth, int32_t viewHeight, int32_t printerDpiX, int32_t printerDpiY,
                        int32_t screenDpiX, int32_t screenDpiY, int32_t pageWidth, int32_t pageHeight, int32_t *width,
                        int32_t *height) {
  const double sx = printerDpiX > 0 && screenDpiX > 0 ? (double)printerDpiX / screenDpiX : 1.0;
  const double sy = printerDpiY > 0 && screenDpiY > 0 ? (double)printerDpiY / screenDpiY : 1.0;
  double w = viewWidth * sx, h = viewHeight * sy;
  // A picture larger than the paper would be cut off at the page's edge
  // without a word; it is made smaller, both sides alike. The side that
  // overflows more takes the page's size exactly.
  if (pageWidth > 0 && pageHeight > 0 && (w > pageWidth || h > pageHeight)) {
    if (w * pageHeight >= h * pageWidth) {
      h = h * pageWidth / w;
      w = pageWidth;
    } else {
      w = w * pageHeight / h;
      h = pageHeight;
    }
  }
  *width = (int32_t)w;
  *height = (int32_t)h;
}

int HandlePrint(WindowHandle window, int, intptr_t) {
  if (!MayAskUser()) return 0;
  if (!gOutputCommandHooks.printView) {
    ReportCommandFailed("%s", NoWindowText());
    return 0;
  }
  switch (gOutputCommandHooks.printView(window)) {
    case PRINT_DONE: ReportCommandDone(); break;
    case PRINT_CANCELLED: ReportCommandFailed("%s", Text("the print was cancelled", "印刷は取り消されました")); break;
    case PRINT_NO_PRINTER:
      // Nothing is printed; without this the user would wait for pages.
      ShowAndReport("PAXLOM2000", Text("No printer is available. Install a printer and try again.",
                                       "使えるプリンタがありません。プリンタを設定してからやり直してください。"));
      break;
    case PRINT_NO_RASTER:
      ShowMessageOrLog("Error", "Cannot Print Raster Images", MSGBOX_OK | MSGBOX_TOPMOST);
      ReportCommandFailed("Error: Cannot Print Raster Images");
      break;
    default: ShowAndReport("PAXLOM2000", Text("The view could not be printed.", "印刷できませんでした。")); break;
  }
  return 0;
}

int HandleSaveImage(WindowHandle window, int, intptr_t) {
  if (!MayAskUser()) return 0;
  if (!gOutputCommandHooks.saveViewImage) {
    ReportCommandFailed("%s", NoWindowText());
    return 0;
  }
  if (gOutputCommandHooks.prepareImage) gOutputCommandHooks.prepareImage(window);
  if (!ShowSaveFileDialog(window, SAVE_KIND_IMAGE, gDmfDir, gImagePath)) {
    SetWait(0);
    ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
    return 0;
  }
  SetWait(1);
  const int written = gOutputCommandHooks.saveViewImage(gImagePath);
  SetWait(0);
  if (written) {
    ReportCommandDone();
    return 0;
  }
  // The writer shows nothing; a file that was not made must not pass for one.
  char text[400];
  snprintf(text, sizeof text, "%s: %s", Text("The image could not be saved", "画像を保存できません"), gImagePath);
  ShowAndReport("PAXLOM2000", text);
  return 0;
}

void ResetOutputCommandState() { gPrintSetupDone = 0; }
