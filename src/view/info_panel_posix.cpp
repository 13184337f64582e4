// The panel's drawing primitives in the native build: a log of the boxes and
// texts (info_panel_record.h) for the tests.
#include <cstring>

#include "view/info_panel.h"
#include "view/info_panel_record.h"

static std::vector<RecordedPanelBox> gPanelLog;
static ScreenRect gTestClient = {0, 0, 800, 600};

const std::vector<RecordedPanelBox> &GetRecordedPanelBoxes() { return gPanelLog; }
void ClearRecordedPanelBoxes() { gPanelLog.clear(); }
void SetPanelClientRectForTests(const ScreenRect &client) { gTestClient = client; }

const RecordedPanelBox *FindPanelBox(const ScreenRect &box) {
  for (auto it = gPanelLog.rbegin(); it != gPanelLog.rend(); ++it)
    if (it->box.left == box.left && it->box.top == box.top && it->box.right == box.right &&
        it->box.bottom == box.bottom)
      return &*it;
  return nullptr;
}

std::string RecordedPanelText(const ScreenRect &box) {
  const RecordedPanelBox *b = FindPanelBox(box);
  return b ? b->text : "<none>";
}

int RecordedPanelStyle(const ScreenRect &box) {
  const RecordedPanelBox *b = FindPanelBox(box);
  return b ? b->style : -2;
}

void DrawPanelBox(const ScreenRect &box, const char *text, int style) {
  gPanelLog.push_back(RecordedPanelBox{box, text, style, 0, -1});
}

void DrawPanelTitle(const ScreenRect &box, const char *text, int length, const int32_t textRgb[3],
                    const int32_t[3]) {
  uint32_t colour = (uint32_t)(textRgb[0] | textRgb[1] << 8 | textRgb[2] << 16);
  gPanelLog.push_back(RecordedPanelBox{box, std::string(text, length > 0 ? (size_t)length : 0), -1, colour, 2});
}

void DrawPanelText(const ScreenRect &box, const char *text, uint32_t colour, int rightAligned) {
  gPanelLog.push_back(RecordedPanelBox{box, text, -1, colour, rightAligned});
}

// A fixed 6 pixels per character stands in for the font.
int MeasurePanelText(const char *text) { return 6 * (int)strlen(text); }

void GetPanelClientRect(ScreenRect *client) { *client = gTestClient; }
void SelectPanelFont(int) {}
