// The main window's title: machine, NC file, work file, definition files,
// colour mode, display skip, the paused-run notice and the check letters.
// `BuildMainTitle` makes the text (portable, bounded by its buffer);
// `UpdateMainTitle` puts it on the window. Called by the main window, the
// run loops and the file and check commands whenever one of those changes.
#ifndef PAXLOM_APP_TITLE_H
#define PAXLOM_APP_TITLE_H

#include <cstddef>

#include "view/view_state.h"  // WindowHandle

enum { MAIN_TITLE_SIZE = 1024 };
extern char gMainTitle[MAIN_TITLE_SIZE];  // the text last set

// 1 with the title in out; 0 (out untouched) while a synchronised run waits
// for a wait-file or a partner.
int BuildMainTitle(char *out, size_t capacity);
void UpdateMainTitle(WindowHandle window);

#endif
