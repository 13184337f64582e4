// Stand-ins of pending_picking.h.
#include "view/pending_picking.h"

#include "app/pending_settings.h"  // gEnglishUi
#include "port/port.h"

int32_t gStrokeLastCol = -1, gStrokeLastRow = -1;

int32_t MeasureToBasicModelInDmf(float *, float *, double[3], double[3]) {
  ShowMessageBox("PAXLOM2000",
                 gEnglishUi ? "The distance to the basic model is not available in this version"
                            : "基本モデルまでの距離はこの版では使えません",
                 MSGBOX_OK | MSGBOX_TOPMOST);
  return 1;
}

void ResetPendingViewForPicking() { gStrokeLastCol = gStrokeLastRow = -1; }
