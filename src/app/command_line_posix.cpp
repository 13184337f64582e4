// Shortcut resolution for the native build, which has no shell links: the
// path stays as it is.
#include "app/command_line.h"

void ResolveShortcutPath(char *, int *) {}
