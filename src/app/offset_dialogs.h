// The modal tables of the controller's offset memories: the tool offsets
// (234, the D or the H table as gOffsetTableKind says) and the work
// coordinate systems (263).
//
// Each dialog edits a private copy of its table, one tab of rows at a time,
// and copies it back on OK; when "Modify CTL-File" is on and a value
// changed, the controller file is rewritten too. The paging, what a row
// shows and what OK stores are portable and live here (offset_dialogs.cpp);
// the dialog procedures are offset_dialogs_win.cpp. Natively no dialog can
// be shown: RunOffsetDialog then answers Cancel unless a test has put its
// own answer in place.
#ifndef PAXLOM_APP_OFFSET_DIALOGS_H
#define PAXLOM_APP_OFFSET_DIALOGS_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum OffsetDialogId : int32_t {
  DLG_TOOL_OFFSETS = 234,
  DLG_WORK_COORDINATES = 263,
};

// The table dialog 234 shows: 0 the D (radius) table, 1 the H (length) table.
extern int32_t gOffsetTableKind;
// "Modify CTL-File": shared by both dialogs for the session, never saved;
// the check box changes it at once, also when the dialog is then cancelled.
extern int32_t gModifyCtlFile;

// Shows the dialog modally over owner: 1 when OK stored its values, 0 for
// Cancel (or when it could not be shown).
int RunOffsetDialog(WindowHandle owner, int32_t dialogId);
// Tests answer the dialogs themselves: change the tables, return 1 or 0.
extern int (*gOffsetDialogAnswer)(WindowHandle owner, int32_t dialogId);
// The window side (offset_dialogs_win.cpp; natively 0).
int ShowOffsetDialog(WindowHandle owner, int32_t dialogId);

enum : int32_t {
  TOOL_OFFSET_TABS = 50,
  TOOL_OFFSET_ROWS = 20,  // row r of tab t is entry 20 t + r
  WORK_COORD_TABS = 20,
  WORK_COORD_ROWS = 10,  // row r of tab t is entry 10 t + r
  OFFSET_LABEL_SIZE = 16,
};

// How the fields show the values ("%9.3f" tool offsets, "%10.3f" work
// coordinates); a field read back as it was shown leaves its entry exact.
extern const char kToolOffsetFieldFormat[];
extern const char kWorkCoordinateFieldFormat[];

// ---- tool offsets (D or H) ----
struct ToolOffsetEdit {
  int32_t kind;  // 0 D, 1 H
  int32_t tab;   // the tab shown, 0 .. TOOL_OFFSET_TABS - 1
  float *geom;   // copies of the table, OFFSET_TABLE_SIZE entries each
  float *wear;
};
// Copies the table of kind; 0 when there is no memory for the copy.
int BeginToolOffsetEdit(ToolOffsetEdit *edit, int32_t kind);
// Frees the copy (Cancel, or after FinishToolOffsetEdit); the edit then
// takes no more values.
void EndToolOffsetEdit(ToolOffsetEdit *edit);
// "01", "21" .. "81", "101" .. "981".
void FormatToolOffsetTab(int32_t tab, char *text, size_t capacity);
// The entry of a row (1-20) on a tab; 0 for the row after entry 999.
int32_t ToolOffsetEntry(int32_t tab, int32_t row);
// "D05", "H120"; empty for a row without an entry.
void FormatToolOffsetLabel(int32_t kind, int32_t tab, int32_t row, char *text, size_t capacity);
// The wear column is kept only by memory types 2 and 3.
int ToolOffsetHasWear();
// A row of the shown tab read back into the copy (the wear only where it is
// kept). Rows without an entry, values that are no finite number (in single
// precision) and values as the field showed the entry are ignored.
void StoreToolOffsetRow(ToolOffsetEdit *edit, int32_t row, double geom, double wear);
// OK, after the shown rows were stored: the copy goes back into the table;
// with gModifyCtlFile on and an entry changed the controller file is
// rewritten. Returns 1 when the file was rewritten, 0 when not (also when
// the rewrite failed, which the write-back reports). Ends the edit.
int FinishToolOffsetEdit(ToolOffsetEdit *edit);

// ---- work coordinate systems ----
struct WorkCoordinateEdit {
  int32_t tab;          // 0 .. WORK_COORD_TABS - 1
  double (*offsets)[3];  // copy of gWorkOffsets, WORK_OFFSET_COUNT entries
};
int BeginWorkCoordinateEdit(WorkCoordinateEdit *edit);
void EndWorkCoordinateEdit(WorkCoordinateEdit *edit);
// "1", "11" .. "191".
void FormatWorkCoordinateTab(int32_t tab, char *text, size_t capacity);
int32_t WorkCoordinateEntry(int32_t tab, int32_t row);
// FANUC family: "1(G54)" .. "6(G59)", then "7(P1)" ..; other dialects the
// entry number alone.
void FormatWorkCoordinateLabel(int32_t tab, int32_t row, char *text, size_t capacity);
// One axis (0-2) of a row of the shown tab; a value that is no finite
// number, or the one the field showed, is ignored.
void StoreWorkCoordinate(WorkCoordinateEdit *edit, int32_t row, int32_t axis, double value);
// As FinishToolOffsetEdit, for entries 1-200.
int FinishWorkCoordinateEdit(WorkCoordinateEdit *edit);

// A tab chosen in the tab control (-1 when none is), kept to the tabs there
// are; out of range keeps the tab shown.
int32_t ChooseOffsetTab(int32_t shown, int32_t chosen, int32_t tabCount);

#endif
