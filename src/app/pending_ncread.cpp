// Stand-in definitions; see pending_ncread.h.
#include "app/pending_ncread.h"

int32_t gEditorLinked = 0;
int32_t gEditorCanJump = 0;
void StepEditorLine(int32_t, int32_t) {}
void JumpEditorToLine(int32_t, int32_t, int32_t) {}
