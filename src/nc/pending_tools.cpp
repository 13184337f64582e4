// Initial values of the globals declared in pending_tools.h.
#include "nc/pending_tools.h"

int32_t gTempTool = 0;
int32_t gTempToolKept = 0;
int32_t gTempToolIsFileTool = 0;

void ResetPendingNcForTools() {
  gTempTool = 0;
  gTempToolKept = 0;
  gTempToolIsFileTool = 0;
}
