// The main menu's state and the English message file.
//
// menus.cpp keeps the check marks and grey states of the main menu in step
// with the settings, greys what a paused run must not be disturbed by, and
// enables the work-model commands. message_file.cpp finds "paxlom.mes" at
// start, relabels the menu from it when the window is created and takes the
// command palette's labels and the tool panel's English column labels.
//
// The menu is reached through the few calls below (menus_win.cpp on HMENUs;
// menus_posix.cpp on an in-memory menu that the native tests build), so the
// rules themselves are portable.
#ifndef PAXLOM_APP_MENUS_H
#define PAXLOM_APP_MENUS_H

#include <cstdint>
#include <cstdio>

#include "view/view_state.h"  // WindowHandle

// 1 when the message file was found at start: English texts throughout.
extern int32_t gEnglishUi;
// The open message file between OpenMessageFile and TranslateMenus.
extern FILE *gMessageFile;

enum {
  // 79 characters, the line end and the terminator.
  MESSAGE_LINE_SIZE = 82,
  PALETTE_LABEL_COUNT = 21,  // the title and twenty buttons
  PALETTE_LABEL_SIZE = MESSAGE_LINE_SIZE,
};
// The command palette's title and button labels, in the palette's order.
extern char gCommandMenuLabels[PALETTE_LABEL_COUNT][PALETTE_LABEL_SIZE];

// ---- message file (message_file.cpp) ------------------------------------

// Opens "paxlom.mes" in the current folder, else in the program's folder,
// and keeps it open; sets gEnglishUi to 1 when found.
void OpenMessageFile();
// The next menu line of gMessageFile into buffer (MESSAGE_LINE_SIZE): 1 a
// popup ("[caption]"), 2 an item (one blank), 3 an item of a nested popup
// (two blanks); other lines are skipped. 0 at the end: buffer unchanged.
int ReadMessageLine(char *buffer);
// The next line that is neither empty nor a "#" comment, without its line
// end. 0 at the end: buffer unchanged.
int ReadMessageDataLine(char *buffer);
// The caption at a position (its submenu kept), and the caption of a command
// (its grey state kept; id 0 nothing), from the next message line.
void RelabelMenuPopup(void *menu, int position);
void RelabelMenuItem(void *menu, int commandId);
// WM_CREATE, with gEnglishUi only: every caption from the file, then the
// palette labels and the English column labels; closes the file.
void TranslateMenus(void *menu);
// The palette labels back to their defaults, the file closed (tests).
void ResetMessageFileState();

// ---- menu states (menus.cpp) ----------------------------------------------

// Every check mark and the grey states that follow the settings; also sets
// gAnyCheckStops.
void UpdateMenuChecks(void *menu);
// A paused run: the NC selection, the work loading and editing, the
// offset table and the setting files greyed; enabled again after it.
void DisableMenusDuringRun(WindowHandle window, void *menu);
void EnableMenusAfterRun(WindowHandle window, void *menu);
// 1 for a command that must wait for a running run to end: the items a
// pause greys, and the exit.
int IsCommandHeldDuringRun(void *menu, int commandId);
// Once a work model exists: its commands enabled.
void EnableWorkEditMenus(void *menu);

// ---- the menu itself (menus_win.cpp / menus_posix.cpp) --------------------

// Items of a menu or popup; 0 for a null menu.
int MenuItemCount(void *menu);
// The popup at a position, or null when the item is none.
void *MenuPopupAt(void *menu, int position);
// 1 when the item at a position is a separator.
int IsMenuSeparatorAt(void *menu, int position);
// The command id of the item at a position (0 for popups and separators).
int MenuCommandAt(void *menu, int position);
void SetMenuTextAt(void *menu, int position, const char *text);
// By command id, searched through every popup; unknown ids do nothing.
void SetMenuTextOf(void *menu, int commandId, const char *text);
void CheckMenuCommand(void *menu, int commandId, int checked);
void EnableMenuCommand(void *menu, int commandId, int enabled);
// By position in that menu (a popup's own item greys the whole popup).
void EnableMenuAt(void *menu, int position, int enabled);
void RedrawMenuBar(WindowHandle window);

// Natively only: menus in memory, built by the tests (freed together).
void *CreateTestMenu();
void AppendTestMenuItem(void *menu, int commandId, const char *text);
void *AppendTestMenuPopup(void *menu, const char *text);  // the new popup
void AppendTestMenuSeparator(void *menu);
void InsertTestMenuItem(void *menu, int position, int commandId, const char *text);
const char *TestMenuTextAt(void *menu, int position);  // null past the end
// By command id through every popup: 1 or 0, -1 for an unknown id.
int IsTestMenuCommandChecked(void *menu, int commandId);
int IsTestMenuCommandEnabled(void *menu, int commandId);
int IsTestMenuEnabledAt(void *menu, int position);
int CountMenuBarRedraws();
void FreeTestMenus();

#endif
