// Stand-in definition; see pending_mainwnd.h.
#include "nc/pending_mainwnd.h"

void UpdateSubProgramProgress() {}
