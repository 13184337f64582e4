// Path parts, the output-file opener, the frame adjustment and the
// point-in-rectangle test. Paths are Shift-JIS: separators are looked for
// with the double-byte aware search, so a trail byte of 0x5C is no "\".
#include "app/title_paths.h"

#include <cstring>

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/menus.h"
#include "app/progress.h"
#include "defs/text_fields.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "port/port.h"
#include "view/input_state.h"
#include "view/view_drag.h"  // gCursorPos

namespace {
void CopySpan(const char *from, size_t length, char *out, size_t capacity) {
  if (!capacity) return;
  length = WholeCharsLength(from, length, capacity - 1);
  memcpy(out, from, length);
  out[length] = 0;
}

// Where the file name starts: after the last "\", "/" or drive colon.
const char *FileNamePart(const char *path) {
  const char *start = path;
  const char *cuts[] = {FindLastCharDbcs(path, '\\'), FindLastCharDbcs(path, '/'), FindLastCharDbcs(path, ':')};
  for (const char *cut : cuts)
    if (cut && cut + 1 > start) start = cut + 1;
  return start;
}
}  // namespace

void GetFileNameOfPath(const char *path, int withExtension, char *out, size_t capacity) {
  if (!path) path = "";
  const char *name = FileNamePart(path);
  size_t length = strlen(name);
  if (!withExtension) {
    const char *dot = FindLastCharDbcs(name, '.');
    if (dot) length = (size_t)(dot - name);
  }
  CopySpan(name, length, out, capacity);
}

void GetDirectoryOfPath(const char *path, char *out, size_t capacity) {
  if (!path) path = "";
  CopySpan(path, (size_t)(FileNamePart(path) - path), out, capacity);
}

void TrimPathToFolder(const char *path, char *out, size_t capacity) {
  if (!path) path = "";
  const char *cut = FindLastCharDbcs(path, '\\');
  CopySpan(path, cut ? (size_t)(cut - path) : 0, out, capacity);
}

namespace {
enum OpenKind { OPEN_PLAIN, OPEN_SAVE, OPEN_APPEND_SAVE };

FILE *OpenOfKind(int kind, const char *path, const char *mode) {
  if (kind == OPEN_SAVE) return OpenSaveStream(path, mode);
  if (kind == OPEN_APPEND_SAVE) return OpenAppendSaveStream(path);
  return OpenStream(path, mode);
}

// Opens the file (a save stream when saving), creating a missing folder.
// Whether the folder is there is asked before the open: a job beside this
// one may create it between a failed open and the question, and the open
// must then be tried again all the same.
FILE *OpenCreatingFolder(int kind, const char *path, const char *mode, const char *folder, int showMessage) {
  int missing = folder && *folder && !FileExists(folder);
  FILE *f = OpenOfKind(kind, path, mode);
  if (!f && missing) {
    CreateFolder(folder);
    f = OpenOfKind(kind, path, mode);
  }
  if (!f && showMessage)
    ShowMessageOrLog(path, gEnglishUi ? "Write protect" : "書き込み保護されています", MSGBOX_OK | MSGBOX_TOPMOST);
  return f;
}
}  // namespace

FILE *OpenFileForWriteOrAppend(int append, const char *path, const char *folder, int showMessage) {
  return OpenCreatingFolder(OPEN_PLAIN, path, append ? "a" : "w", folder, showMessage);
}

FILE *OpenFileForSaving(const char *path, const char *folder, int showMessage) {
  return OpenCreatingFolder(OPEN_SAVE, path, "w", folder, showMessage);
}

FILE *OpenFileForAppending(const char *path, const char *folder, int showMessage) {
  return OpenCreatingFolder(OPEN_APPEND_SAVE, path, "a", folder, showMessage);
}

void GetFrameAdjust(int32_t versionCode, int32_t border, int32_t *x, int32_t *y) {
  int32_t family = versionCode % 100;  // the same rule with and without WOW64 (+100, +200)
  int inRange = versionCode >= 0 && versionCode < 300;
  if (inRange && family >= 70 && family <= 99) {
    *x = 2;
    *y = 7;
  } else if (!(inRange && family >= 60 && family <= 69)) {
    *x = 4 - border;
    *y = 12 - 3 * border;
  } else if (border > 4) {
    *x = 3 - border;
    *y = 9 - 3 * border;
  } else {
    *x = 0;
    *y = 0;
  }
}

int IsMouseInRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return gCursorPos.x >= left && gCursorPos.x < right && gCursorPos.y >= top && gCursorPos.y < bottom;
}
