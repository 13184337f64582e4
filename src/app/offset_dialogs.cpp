// The portable rules of the offset table dialogs; see offset_dialogs.h.
#include "app/offset_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/dialog_fields.h"
#include "defs/controller.h"
#include "defs/offset_writeback.h"

const char kToolOffsetFieldFormat[] = "%9.3f";
const char kWorkCoordinateFieldFormat[] = "%10.3f";

int32_t gOffsetTableKind = 0;
int32_t gModifyCtlFile = 1;
int (*gOffsetDialogAnswer)(WindowHandle owner, int32_t dialogId) = nullptr;

int RunOffsetDialog(WindowHandle owner, int32_t dialogId) {
  if (gOffsetDialogAnswer) return gOffsetDialogAnswer(owner, dialogId) == 1 ? 1 : 0;
  return ShowOffsetDialog(owner, dialogId) == 1 ? 1 : 0;
}

namespace {
float *ToolTable(int32_t kind, int wear) {
  if (kind == 1) return wear ? gHOffsetWear : gHOffsetGeom;
  return wear ? gDOffsetWear : gDOffsetGeom;
}
}  // namespace

int BeginToolOffsetEdit(ToolOffsetEdit *edit, int32_t kind) {
  edit->kind = kind == 1 ? 1 : 0;
  edit->tab = 0;
  edit->geom = (float *)malloc(2 * OFFSET_TABLE_SIZE * sizeof(float));
  if (!edit->geom) {
    edit->wear = nullptr;
    return 0;
  }
  edit->wear = edit->geom + OFFSET_TABLE_SIZE;
  memcpy(edit->geom, ToolTable(edit->kind, 0), OFFSET_TABLE_SIZE * sizeof(float));
  memcpy(edit->wear, ToolTable(edit->kind, 1), OFFSET_TABLE_SIZE * sizeof(float));
  return 1;
}

void EndToolOffsetEdit(ToolOffsetEdit *edit) {
  free(edit->geom);
  edit->geom = nullptr;
  edit->wear = nullptr;
}

void FormatToolOffsetTab(int32_t tab, char *text, size_t capacity) {
  int first = TOOL_OFFSET_ROWS * tab + 1;
  snprintf(text, capacity, first <= 100 ? "%02d" : "%d", first);
}

int32_t ToolOffsetEntry(int32_t tab, int32_t row) {
  if (tab < 0 || tab >= TOOL_OFFSET_TABS || row < 1 || row > TOOL_OFFSET_ROWS) return 0;
  int32_t n = TOOL_OFFSET_ROWS * tab + row;
  return n < OFFSET_TABLE_SIZE ? n : 0;
}

void FormatToolOffsetLabel(int32_t kind, int32_t tab, int32_t row, char *text, size_t capacity) {
  int32_t n = ToolOffsetEntry(tab, row);
  if (n)
    snprintf(text, capacity, kind == 1 ? "H%02d" : "D%02d", (int)n);
  else if (capacity)
    text[0] = 0;
}

int ToolOffsetHasWear() { return gOffsetMemoryType > 1; }

void StoreToolOffsetRow(ToolOffsetEdit *edit, int32_t row, double geom, double wear) {
  int32_t n = ToolOffsetEntry(edit->tab, row);
  if (!n || !edit->geom) return;
  // A text that reads as no finite number keeps the entry: written back it
  // would put "inf" or "nan" into the controller file.
  if (std::isfinite((float)geom) && !FieldShowsValue(geom, edit->geom[n], kToolOffsetFieldFormat))
    edit->geom[n] = (float)geom;
  if (ToolOffsetHasWear() && std::isfinite((float)wear) &&
      !FieldShowsValue(wear, edit->wear[n], kToolOffsetFieldFormat))
    edit->wear[n] = (float)wear;
}

int FinishToolOffsetEdit(ToolOffsetEdit *edit) {
  if (!edit->geom) return 0;
  float *geom = ToolTable(edit->kind, 0), *wear = ToolTable(edit->kind, 1);
  const int hasWear = ToolOffsetHasWear();
  int changed = 0;
  if (gModifyCtlFile)
    for (int n = 1; n < OFFSET_TABLE_SIZE && !changed; n++)
      changed = edit->geom[n] != geom[n] || (hasWear && edit->wear[n] != wear[n]);
  memcpy(geom, edit->geom, OFFSET_TABLE_SIZE * sizeof(float));
  if (hasWear) memcpy(wear, edit->wear, OFFSET_TABLE_SIZE * sizeof(float));
  const int32_t kind = edit->kind;
  EndToolOffsetEdit(edit);
  return changed && SaveToolOffsetMemory(kind) == 1 ? 1 : 0;
}

int BeginWorkCoordinateEdit(WorkCoordinateEdit *edit) {
  edit->tab = 0;
  edit->offsets = (double(*)[3])malloc(sizeof gWorkOffsets);
  if (!edit->offsets) return 0;
  memcpy(edit->offsets, gWorkOffsets, sizeof gWorkOffsets);
  return 1;
}

void EndWorkCoordinateEdit(WorkCoordinateEdit *edit) {
  free(edit->offsets);
  edit->offsets = nullptr;
}

void FormatWorkCoordinateTab(int32_t tab, char *text, size_t capacity) {
  snprintf(text, capacity, "%d", (int)(WORK_COORD_ROWS * tab + 1));
}

int32_t WorkCoordinateEntry(int32_t tab, int32_t row) {
  if (tab < 0 || tab >= WORK_COORD_TABS || row < 1 || row > WORK_COORD_ROWS) return 0;
  return WORK_COORD_ROWS * tab + row;
}

void FormatWorkCoordinateLabel(int32_t tab, int32_t row, char *text, size_t capacity) {
  int32_t n = WorkCoordinateEntry(tab, row);
  if (!n) {
    if (capacity) text[0] = 0;
  } else if (gControllerDialect != 0) {
    snprintf(text, capacity, "%d", (int)n);
  } else if (n <= 6) {
    snprintf(text, capacity, "%d(G5%d)", (int)n, (int)(n + 3));
  } else {
    snprintf(text, capacity, "%d(P%d)", (int)n, (int)(n - 6));
  }
}

void StoreWorkCoordinate(WorkCoordinateEdit *edit, int32_t row, int32_t axis, double value) {
  int32_t n = WorkCoordinateEntry(edit->tab, row);
  if (!n || axis < 0 || axis > 2 || !edit->offsets || !std::isfinite(value)) return;
  if (FieldShowsValue(value, edit->offsets[n][axis], kWorkCoordinateFieldFormat)) return;
  edit->offsets[n][axis] = value;
}

int FinishWorkCoordinateEdit(WorkCoordinateEdit *edit) {
  if (!edit->offsets) return 0;
  int changed = 0;
  if (gModifyCtlFile)
    for (int n = 1; n < WORK_OFFSET_COUNT && !changed; n++)
      for (int a = 0; a < 3; a++) changed |= edit->offsets[n][a] != gWorkOffsets[n][a];
  memcpy(gWorkOffsets, edit->offsets, sizeof gWorkOffsets);
  EndWorkCoordinateEdit(edit);
  return changed && SaveWorkOffsetMemory() == 1 ? 1 : 0;
}

int32_t ChooseOffsetTab(int32_t shown, int32_t chosen, int32_t tabCount) {
  return chosen >= 0 && chosen < tabCount ? chosen : shown;
}
