// Resets every global the tool readers and the current tool touch, so each
// test starts from the readers' defaults.
#ifndef PAXLOM_TESTS_DEFS_TOOL_TEST_SUPPORT_H
#define PAXLOM_TESTS_DEFS_TOOL_TEST_SUPPORT_H

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/comment_tools.h"
#include "view/tool_outline.h"
#include "view/tool_panel.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

inline void ResetToolGlobals() {
  ResetToolTableState();
  ResetCurrentToolState();
  ResetDefineSettingsState();
  ResetMachineState();
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
  ResetWorkGridState();
  ResetRunState();
  gBatchMode = 0;
  gEnglishUi = 0;
  gCommandLineTool = 0;
  ResetCommentToolState();
  ResetToolPanelState();
}

// Machine attachment `number`, two square sections (width and length from
// the bottom), the only one of the machine and mounted at the "INI" position.
inline AttachmentRecord &MountTwoSectionAttachment(int number, float width0, float length0, float width1,
                                                   float length1) {
  AttachmentRecord &at = gAttachments[number];
  at.square = 1;
  at.sectionCount = 2;
  at.widths[0] = width0;
  at.lengths[0] = length0;
  at.widths[1] = width1;
  at.lengths[1] = length1;
  gAttachmentIds[0] = number;
  gAttachmentCount = 1;
  gInitialAttachment = 1;
  return at;
}

// Tool 1 of a table of 5, a flat mill of the given diameter and flutes with a
// plain length and a shank as wide as the cutter, made current with its
// outline shown in the view.
inline int SelectShownFlatTool(float diameter, float cuttingLength, float length) {
  gToolDisplay = 1;
  gMaxMagazine = 5;
  if (AllocateToolTables() != 1) return 0;
  AllocToolDrawBuffers();
  ToolRecord &t = gToolRecords[1];
  t.defined = 1;
  t.kind = TOOL_KIND_FLAT;
  t.diameter = diameter;
  t.cornerCentreRadius = diameter / 2;
  t.cuttingLength = cuttingLength;
  gToolLengths[1].kind = LENGTH_KIND_PLAIN;
  gToolLengths[1].length = length;
  gToolLengths[1].shankDiameter = diameter;
  return SelectTool(1, 1, 0);
}

#endif
