// Resource identifiers of the hand-tool parameter dialog.
#ifndef PAXLOM_RESOURCES_HAND_TOOLS_IDS_H
#define PAXLOM_RESOURCES_HAND_TOOLS_IDS_H

#define IDD_HAND_TOOL_PARAMS 137
// The eight fields, in the order of HAND_TOOL_FIELD.
#define IDC_WELDING_HEIGHT 129
#define IDC_WELDING_WIDTH 130
#define IDC_GRINDER_DEPTH 131
#define IDC_GRINDER_WIDTH 132
#define IDC_PAPER_DEPTH 133
#define IDC_PAPER_WIDTH 134
#define IDC_BRUSH_WIDTH 135
#define IDC_HERA_WIDTH 136
// Their labels, in the same order.
#define IDC_HAND_TOOL_LABEL_FIRST 1201

#endif
