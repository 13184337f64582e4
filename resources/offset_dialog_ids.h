// Resource identifiers of the offset table dialogs (app/offset_dialogs.h).
// The rows are numbered from a base: row r (1-based) is base + r; the work
// coordinate fields run three to a row, X, Y, Z.
#ifndef PAXLOM_RESOURCES_OFFSET_DIALOG_IDS_H
#define PAXLOM_RESOURCES_OFFSET_DIALOG_IDS_H

#define IDD_TOOL_OFFSETS 234
#define IDD_WORK_COORDINATES 263

// Both dialogs
#define IDC_OFFSET_TABS 1070
#define IDC_MODIFY_CTL_FILE 1131

// Tool offsets: label, geometry and wear of row r
#define IDC_TOOL_ROW_LABEL 1070
#define IDC_TOOL_ROW_GEOM 1090
#define IDC_TOOL_ROW_WEAR 1110
#define IDC_TOOL_HEAD_GEOM_LEFT 1194
#define IDC_TOOL_HEAD_WEAR_LEFT 1195
#define IDC_TOOL_HEAD_GEOM_RIGHT 1196
#define IDC_TOOL_HEAD_WEAR_RIGHT 1197

// Work coordinates: label of row r, field 1290 + 3 (r - 1) + axis
#define IDC_WORK_HEAD_X 1189
#define IDC_WORK_HEAD_Y 1190
#define IDC_WORK_HEAD_Z 1191
#define IDC_WORK_ROW_LABEL 1279
#define IDC_WORK_FIELD 1290
#define IDC_WORK_TITLE 1320
#define IDC_WORK_HEAD_NO 1321

#endif
