// Stand-in definitions; see pending_ncread.h.
#include "nc/pending_ncread.h"

void DefineToolFromComment() {}
