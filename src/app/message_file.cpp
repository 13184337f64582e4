// The English message file "paxlom.mes": found at start (which makes the
// whole interface English), read once when the main window is created. Its
// menu part gives one line per popup and per item in menu order (no lines
// for separators); its label part gives the command palette's title and the
// first four characters of each button label. Menu states are menus.cpp's.
#include <cstring>

#include "app/menus.h"
#include "defs/line_reader.h"  // SkipUtf8Mark
#include "defs/text_fields.h"  // FindLastCharDbcs
#include "port/port.h"
#include "view/tool_panel.h"  // gToolParamLabels

int32_t gEnglishUi = 0;
FILE *gMessageFile = nullptr;

namespace {

#define DEFAULT_PALETTE_LABELS                                                                              \
  {                                                                                                         \
    "メニュー", "初期(&R)", "最大(&F)", "ｽﾞｰﾑ(&Z)", "拡大(&W)", "縮小(&S)", "第１(&1)", "第２(&2)",     \
        "第３(&3)", "第４(&4)", "-15 (&5)", "+15 (&6)", "後ろ(&7)", " XZ (&8)", " YZ (&9)", " XY (&0)", \
        "上側(&U)", "下側(&D)", "描画(&P)", "戻す(&C)", "保存(&B)",                                      \
  }
const char kDefaultPaletteLabels[PALETTE_LABEL_COUNT][PALETTE_LABEL_SIZE] = DEFAULT_PALETTE_LABELS;

// The tool panel's labels that have an English form, and that form.
const struct {
  int index;
  const char *text;
} kEnglishColumnLabels[] = {
    {0, "Dia "}, {1, "C-r "},  {2, "E-w "},  {3, "F-h "},  {4, "BotA"},  {5, "SidA"},
    {6, " H  "}, {7, "Len "}, {10, " Lu "}, {11, " Lt "}, {12, " Ds "}, {18, " Du "},
};

// Captions are never longer than a message line.
char sMessageLine[MESSAGE_LINE_SIZE];

// One physical line into buffer with its line end; the rest of a line too
// long for the buffer is dropped, so it cannot pose as the next line.
int ReadRawLine(char *buffer) {
  if (!gMessageFile || !fgets(buffer, MESSAGE_LINE_SIZE, gMessageFile)) return 0;
  if (!strchr(buffer, '\n')) {
    int c;
    while ((c = fgetc(gMessageFile)) != EOF && c != '\n') {
    }
  }
  return 1;
}

// Line end removed, CR LF and LF alike (the file may come from Windows).
void StripLineEnd(char *text) {
  size_t n = strlen(text);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = 0;
}

void CopyLabel(char *out, const char *text) { snprintf(out, PALETTE_LABEL_SIZE, "%s", text); }

// Line 1 is the title; each further line gives a button label's first four
// characters, the label's accelerator part staying.
void ReadPaletteLabels() {
  char line[MESSAGE_LINE_SIZE];
  if (!ReadMessageDataLine(line)) return;
  CopyLabel(gCommandMenuLabels[0], line);
  for (int i = 1; i < PALETTE_LABEL_COUNT; i++) {
    if (!ReadMessageDataLine(line)) return;
    char *label = gCommandMenuLabels[i];
    char accelerator[PALETTE_LABEL_SIZE - 4];
    snprintf(accelerator, sizeof accelerator, "%s", strlen(label) > 4 ? label + 4 : "");
    // A short line is filled with blanks: the accelerator stays in place.
    snprintf(label, PALETTE_LABEL_SIZE, "%-4.4s%s", line, accelerator);
  }
}

}  // namespace

char gCommandMenuLabels[PALETTE_LABEL_COUNT][PALETTE_LABEL_SIZE] = DEFAULT_PALETTE_LABELS;

void ResetMessageFileState() {
  if (gMessageFile) fclose(gMessageFile);
  gMessageFile = nullptr;
  sMessageLine[0] = 0;
  memcpy(gCommandMenuLabels, kDefaultPaletteLabels, sizeof gCommandMenuLabels);
}

void OpenMessageFile() {
  gMessageFile = OpenStream("paxlom.mes", "r");
  if (!gMessageFile) {
    char self[260], path[280];
    if (GetProgramPath(self, sizeof self)) {
      const char *slash = FindLastCharDbcs(self, '\\');
      if (!slash) slash = strrchr(self, '/');
      if (slash) {
        snprintf(path, sizeof path, "%.*spaxlom.mes", (int)(slash - self + 1), self);
        gMessageFile = OpenStream(path, "r");
      }
    }
  }
  if (!gMessageFile) return;
  // A mark in front would hide the first popup line and shift every caption.
  SkipUtf8Mark(gMessageFile);
  gEnglishUi = 1;
}

int ReadMessageLine(char *buffer) {
  char line[MESSAGE_LINE_SIZE];
  while (ReadRawLine(line)) {
    int kind;
    const char *text;
    if (line[0] == '[') {
      kind = 1;
      text = line + 1;
    } else if (line[0] == ' ') {
      kind = line[1] == ' ' ? 3 : 2;
      text = line + kind - 1;
    } else {
      continue;
    }
    strcpy(buffer, text);
    StripLineEnd(buffer);
    size_t n = strlen(buffer);
    if (kind == 1 && n > 0 && buffer[n - 1] == ']') buffer[n - 1] = 0;
    return kind;
  }
  return 0;
}

int ReadMessageDataLine(char *buffer) {
  char line[MESSAGE_LINE_SIZE];
  while (ReadRawLine(line)) {
    if (line[0] == '\n' || line[0] == '\r' || line[0] == '#') continue;
    StripLineEnd(line);
    strcpy(buffer, line);
    return 1;
  }
  return 0;
}

// Past the end of the file the last line read stands for the rest; before
// any line was read the caption stays.
void RelabelMenuPopup(void *menu, int position) {
  ReadMessageLine(sMessageLine);
  if (sMessageLine[0]) SetMenuTextAt(menu, position, sMessageLine);
}

void RelabelMenuItem(void *menu, int commandId) {
  if (commandId == 0) return;
  ReadMessageLine(sMessageLine);
  if (sMessageLine[0]) SetMenuTextOf(menu, commandId, sMessageLine);
}

void TranslateMenus(void *menu) {
  if (!gEnglishUi) return;
  sMessageLine[0] = 0;
  int tops = MenuItemCount(menu);
  for (int t = 0; t < tops; t++) {
    RelabelMenuPopup(menu, t);
    void *popup = MenuPopupAt(menu, t);
    int items = MenuItemCount(popup);
    for (int i = 0; i < items; i++) {
      if (IsMenuSeparatorAt(popup, i)) continue;
      void *nested = MenuPopupAt(popup, i);
      if (!nested) {
        RelabelMenuItem(menu, MenuCommandAt(popup, i));
        continue;
      }
      RelabelMenuPopup(popup, i);
      int nestedItems = MenuItemCount(nested);
      for (int k = 0; k < nestedItems; k++) {
        if (!IsMenuSeparatorAt(nested, k)) RelabelMenuItem(menu, MenuCommandAt(nested, k));
      }
    }
  }
  ReadPaletteLabels();
  for (const auto &c : kEnglishColumnLabels) {
    strncpy(gToolParamLabels[c.index], c.text, sizeof gToolParamLabels[c.index] - 1);
    gToolParamLabels[c.index][sizeof gToolParamLabels[c.index] - 1] = 0;
  }
  if (gMessageFile) fclose(gMessageFile);
  gMessageFile = nullptr;
}
