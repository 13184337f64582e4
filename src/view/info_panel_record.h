// The native build's panel primitives (info_panel_posix.cpp) log every box
// and text instead of drawing, so that the tests can check what the panel
// shows. Native only.
#ifndef PAXLOM_VIEW_INFO_PANEL_RECORD_H
#define PAXLOM_VIEW_INFO_PANEL_RECORD_H

#include <string>
#include <vector>

#include "view/view_state.h"

struct RecordedPanelBox {
  ScreenRect box;
  std::string text;
  int style;         // status-text style; -1 for plain text
  uint32_t colour;   // text colour of plain text
  int alignment;     // plain text: 0 left, 1 right, 2 centred; -1 for boxes
};

const std::vector<RecordedPanelBox> &GetRecordedPanelBoxes();
void ClearRecordedPanelBoxes();
// The last entry drawn into exactly this box, or null.
const RecordedPanelBox *FindPanelBox(const ScreenRect &box);
// Its text and style; "<none>" and -2 when nothing was drawn there.
std::string RecordedPanelText(const ScreenRect &box);
int RecordedPanelStyle(const ScreenRect &box);
void SetPanelClientRectForTests(const ScreenRect &client);

#endif
