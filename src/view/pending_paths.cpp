// Stand-in definition; see pending_paths.h.
#include "view/pending_paths.h"

void DrawNurbsCurve(PenHandle) {}
