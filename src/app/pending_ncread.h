// Stand-ins for application-shell state and functions that the NC source
// uses before their owners land: the language flag, the editor link and the
// progress counter.
#ifndef PAXLOM_APP_PENDING_NCREAD_H
#define PAXLOM_APP_PENDING_NCREAD_H

#include <cstdint>

#include "app/pending_settings.h"
#include "app/progress.h"  // AddProgress

extern int32_t gEditorLinked;
extern int32_t gEditorCanJump;
void StepEditorLine(int32_t kind, int32_t line);
void JumpEditorToLine(int32_t kind, int32_t line, int32_t position);


#endif
