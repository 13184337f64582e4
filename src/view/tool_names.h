// Display names of tools: the tool window, the panel and the reports show a
// tool by its own name, or by the name of its kind.
#ifndef PAXLOM_VIEW_TOOL_NAMES_H
#define PAXLOM_VIEW_TOOL_NAMES_H

#include <cstddef>

#include "defs/tool_table.h"

// The record's name when it has one, "No Tool" for an undefined record, else
// the name of its kind (English or Japanese by gEnglishUi). Cut to capacity
// (always terminated when capacity > 0).
void GetToolTypeName(const ToolRecord &tool, char *out, size_t capacity);

#endif
