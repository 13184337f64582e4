// The settings writer: at exit it stores the window placement, the tool
// window visibility, the colour groups the user chose to keep and the initial
// work box back into the settings file, one key at a time, so that every
// other key and comment of the file stays as it was.
//
// The main window calls SaveSettings while it is destroyed (never in batch
// mode). Reading the file is settings.h's, define_settings.h's and colors.h's.
#ifndef PAXLOM_DEFS_SETTINGS_WRITER_H
#define PAXLOM_DEFS_SETTINGS_WRITER_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// The main window's normal (restored) placement.
struct SavedPlacement {
  int32_t show;  // the show command
  int32_t left, top, right, bottom;
};

// Writes the settings of the main window's session; see the file comment.
// Shows a message when the file cannot be written.
void SaveSettings(WindowHandle mainWindow);
// SaveSettings without the window: placement is null when the window is
// minimised (the placement keys keep their values then). Writes nothing in
// batch mode. 1 written (or nothing to do), 0 when a key could not be
// written (the user has been told; later keys are not tried).
int WriteSessionSettings(const SavedPlacement *placement);

// The window's normal placement; 0 when it is minimised or unknown.
// Provided by settings_writer_win.cpp / settings_writer_posix.cpp.
int ReadWindowPlacement(WindowHandle window, SavedPlacement *placement);

// One key written into the settings file at once (a choice the window keeps
// as soon as it is made). 1 written, 0 failed; nothing is shown.
int WriteSettingNow(const char *section, const char *key, const char *value);

// One [Define] colour (0x00BBGGRR) as "(r,g,b)". 1 written, 0 failed.
int WriteColorSetting(const char *key, uint32_t color);

// A whole number as "%d"; any other as "%f" without its trailing zeros (the
// point stays). Returns the characters written.
int FormatSettingNumber(char *buffer, size_t capacity, double value);
// "INITIAL SIZE": "(x1,y1,z1,x2,y2,z2)" from the work box.
void FormatInitialSize(char *buffer, size_t capacity);
// "INITIAL SIZE2": the origin placement words, box sizes and margins.
void FormatInitialSize2(char *buffer, size_t capacity);

#endif
