// Stand-in definition; see pending_progress.h.
#include "nc/pending_progress.h"

int32_t gInterferenceState = 0;
