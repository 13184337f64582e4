// Defaults of the settings and machine globals declared in pending_tools.h.
#include "defs/pending_tools.h"

#include <cstring>

// Holds the tool, clearance and attachment settings as globals, and can put them back to the same
// starting values in one call.
int32_t gToolClearanceMode = 0;
double gToolClearanceValue = 0;
int32_t gArborClearanceMode = 0;
double gArborClearanceValue = 0;
int32_t gLengthType = 1;
int32_t gToolBasePoint = TOOL_BASE_BOTTOM;
int32_t gArborCheck = 3;
int32_t gToolDisplay = 1;

int32_t gInitialAttachment = 0;
int32_t gAttachmentIds[10];
int32_t gAttachmentCount = 0;
AttachmentRecord gAttachments[11];
float gMaxFeedrate[3] = {10000.0f, 10000.0f, 10000.0f};

// Repeats the initial values above by hand, so a default changed in one place must be changed in
// both. The attachment tables are cleared bytewise, which leaves no attachment.
void ResetPendingDefsForTools() {
  gToolClearanceMode = 0;
  gToolClearanceValue = 0;
  gArborClearanceMode = 0;
  gArborClearanceValue = 0;
  gLengthType = 1;
  gToolBasePoint = TOOL_BASE_BOTTOM;
  gArborCheck = 3;
  gToolDisplay = 1;
  gInitialAttachment = 0;
  memset(gAttachmentIds, 0, sizeof gAttachmentIds);
  gAttachmentCount = 0;
  memset(gAttachments, 0, sizeof gAttachments);
  for (float &f : gMaxFeedrate) f = 10000.0f;
}
