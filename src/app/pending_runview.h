// Stand-in for the editor-link function that the end of a run calls, until
// the editor link lands.
#ifndef PAXLOM_APP_PENDING_RUNVIEW_H
#define PAXLOM_APP_PENDING_RUNVIEW_H

#include "view/view_state.h"  // WindowHandle

// Stand-in: tells the user that the file cannot be opened in the editor
// yet (nothing in batch mode).
void OpenFileInEditor(WindowHandle window, const char *program, const char *file);

#endif
