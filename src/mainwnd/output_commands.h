// The main-window commands that put the view's picture out of the program:
// IDM_PRINT prints it on the chosen printer, IDM_SAVE_IMAGE writes it as a
// PNG file. Both need the user in front (a dialog), so a batch job cannot
// use them. The order of steps, the messages and the report are here; what
// needs GDI (the picture, the printer) goes through gOutputCommandHooks,
// which output_commands_win.cpp fills and which stay empty natively. The
// work model's save is work_commands.h's.
#ifndef PAXLOM_MAINWND_OUTPUT_COMMANDS_H
#define PAXLOM_MAINWND_OUTPUT_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// 1 once a printer was chosen: the print dialog then opens with the last
// choices, and the window's end releases the printer's blocks.
extern int32_t gPrintSetupDone;

// What came of a print.
enum PrintOutcome : int32_t {
  PRINT_DONE = 0,
  PRINT_CANCELLED = 1,   // the print dialog was cancelled
  PRINT_NO_PRINTER = 2,  // no default printer, or the dialog could not offer one
  PRINT_NO_RASTER = 3,   // the printer cannot draw bitmaps
  PRINT_FAILED = 4,      // the picture could not be made, or the printer refused the document
};

// Every entry may be null: the command then tells that it cannot be done.
struct OutputCommandHooks {
  // The picture as a copy takes it (full detail when wanted, the tool and
  // the triad drawn in).
  void (*prepareImage)(WindowHandle window);
  // The view picture as a PNG file: 1 written.
  int (*saveViewImage)(const char *path);
  // The whole print, dialogs included: a PrintOutcome.
  int (*printView)(WindowHandle window);
};
extern OutputCommandHooks gOutputCommandHooks;

// The printed size in device pixels of a view of viewWidth x viewHeight
// pixels: each side scaled by the printer's over the screen's pixels per
// inch, the fraction dropped. A resolution of 0 leaves the side as it is.
// A picture larger than the printable area of pageWidth x pageHeight device
// pixels is made smaller, keeping its proportions, until it fits (a page
// size of 0: not known, no fitting).
void PrintedPictureSize(int32_t viewWidth, int32_t viewHeight, int32_t printerDpiX, int32_t printerDpiY,
                        int32_t screenDpiX, int32_t screenDpiY, int32_t pageWidth, int32_t pageHeight, int32_t *width,
                        int32_t *height);

// IDM_PRINT: the view on the printer. Always 0.
int HandlePrint(WindowHandle window, int id, intptr_t lParam);
// IDM_SAVE_IMAGE: the view as a PNG file, named in the save dialog
// (proposed: gImagePath). Always 0.
int HandleSaveImage(WindowHandle window, int id, intptr_t lParam);

void ResetOutputCommandState();

#endif
