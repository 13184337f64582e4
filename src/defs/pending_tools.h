// Settings and machine-definition globals that the current tool and the tool
// table reader read, declared here with the readers' defaults until their
// own readers land.
#ifndef PAXLOM_DEFS_PENDING_TOOLS_H
#define PAXLOM_DEFS_PENDING_TOOLS_H

#include <cstdint>

// [Define] settings.
extern int32_t gToolClearanceMode;  // "TOOL CLEARANCE": 0 NO, 1 YES, 2 a number
extern double gToolClearanceValue;
extern int32_t gArborClearanceMode;  // "ARBOR CLEARANCE": 0 NO, 1 YES, 2 a number
extern double gArborClearanceValue;
extern int32_t gLengthType;  // "LENGTH TYPE": 1..4
extern int32_t gToolBasePoint;  // "TOOL BASE POINT": 0 BOTTOM .. 5 ARBOR-TOP
extern int32_t gArborCheck;  // "ARBOR CHECK": 0 NO .. 4 STOP
extern int32_t gToolDisplay;  // "TOOL DISPLAY": 1 ON

enum ToolBasePoint : int32_t {
  TOOL_BASE_BOTTOM = 0,
  TOOL_BASE_BALL_CENTER = 1,
  TOOL_BASE_F_CENTER = 2,
  TOOL_BASE_R_HEIGHT = 3,
  TOOL_BASE_LENGTH_TOP = 4,
  TOOL_BASE_ARBOR_TOP = 5,
};

// Machine definition.
struct AttachmentRecord {
  int32_t square;
  int32_t reserved0;
  int32_t sectionCount;  // 0..5
  float widths[5];
  float reserved1;
  float lengths[5];
  float reserved2[5];
};
extern int32_t gInitialAttachment;  // 1-based position in gAttachmentIds, 0 none
extern int32_t gAttachmentIds[10];
extern int32_t gAttachmentCount;  // 0..10
extern AttachmentRecord gAttachments[11];
extern float gMaxFeedrate[3];

void ResetPendingDefsForTools();

#endif
