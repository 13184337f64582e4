// Temporary-tool marks of the NC interpreter that the current tool and the
// tool table reader clear, declared here until the interpreter lands.
#ifndef PAXLOM_NC_PENDING_TOOLS_H
#define PAXLOM_NC_PENDING_TOOLS_H

#include <cstdint>

extern int32_t gTempTool;  // the current tool is the temporary tool 0
extern int32_t gTempToolKept;  // a file tool of the NC-communication plug-in was taken
extern int32_t gTempToolIsFileTool;  // tool 0 holds that file tool

void ResetPendingNcForTools();

#endif
