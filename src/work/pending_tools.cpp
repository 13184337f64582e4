// Resets the cutting-step value that the current tool's tests touch.
#include "work/pending_tools.h"

void ResetPendingWorkForTools() {
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
}
