// Stand-ins for view pieces that the main window and start-up use before
// their owners land: the panel boxes that bound the view, the point list
// buffers (allocated at start) and the tool drawing buffers.
#ifndef PAXLOM_VIEW_PENDING_MAINWND_H
#define PAXLOM_VIEW_PENDING_MAINWND_H

#include <cstdint>

#include "view/info_panel.h"
#include "view/tool_outline.h"
#include "view/view_state.h"


enum { POINT_LIST_CAPACITY = 10000 };
extern int32_t gPointCount;
extern float (*gPointXyz)[3];   // POINT_LIST_CAPACITY points
extern uint8_t *gPointPenDown;  // POINT_LIST_CAPACITY flags

#endif
