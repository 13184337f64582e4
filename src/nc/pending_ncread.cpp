// Stand-in definitions; see pending_ncread.h.
#include "nc/pending_ncread.h"

int32_t gCompState = 0;
int32_t gAlarmRaised = 0;

void DefineToolFromComment() {}
