// The NC open dialog on Windows: the common open dialog with the NC filter.
#include "app/file_dialogs.h"
#include "app/nc_file_dialog.h"

int RunNcFileDialog(WindowHandle owner, const char *folder, const char *filter, char *path, size_t capacity,
                    int32_t *filterIndex) {
  return RunSystemOpenDialog(owner, filter, GetNcDialogTitle(), folder, path, capacity, filterIndex);
}
