// Stand-ins; see pending_reports.h.
#include "nc/pending_reports.h"

void DefineToolFromPathReader() {}
