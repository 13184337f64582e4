// Initial values of the input state; see input_state.h.
#include "view/input_state.h"

int32_t gMouseMode = MOUSE_MODE_ROTATE;
int32_t gSpinActive = 0;
int32_t gDragMeasure = 0;
int32_t gCtrlHeld = 0;

void ResetInputState() {
  gMouseMode = MOUSE_MODE_ROTATE;
  gSpinActive = 0;
  gDragMeasure = 0;
  gCtrlHeld = 0;
}
