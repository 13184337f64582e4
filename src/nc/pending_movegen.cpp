// Stand-in definitions; see pending_movegen.h.
#include "nc/pending_movegen.h"

NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, 4, 0, 0};
