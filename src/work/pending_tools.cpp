// Initial values of the globals declared in pending_tools.h.
#include "work/pending_tools.h"

double gWorkPitch = 1.0;
double gCellArea = 1.0;
ContactExtent gContactExtent = {-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};

void ResetPendingWorkForTools() {
  gWorkPitch = 1.0;
  gCellArea = 1.0;
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
}
