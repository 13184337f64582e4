// Initial values of the globals declared in pending_tools.h.
#include "work/pending_tools.h"
#include "work/work_grid.h"

ContactExtent gContactExtent = {-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};

void ResetPendingWorkForTools() {
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
}
