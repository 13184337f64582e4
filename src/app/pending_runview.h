// Stand-ins for the menu and editor-link functions that the end and the
// resume of a run call, until the menus and the editor link land.
#ifndef PAXLOM_APP_PENDING_RUNVIEW_H
#define PAXLOM_APP_PENDING_RUNVIEW_H

#include "view/view_state.h"  // WindowHandle

// Stand-in: the menus greyed during a paused run stay as they are.
void EnableMenusAfterRun(WindowHandle window, void *menu);
// Stand-in: tells the user that the file cannot be opened in the editor
// yet (nothing in batch mode).
void OpenFileInEditor(WindowHandle window, const char *program, const char *file);

#endif
