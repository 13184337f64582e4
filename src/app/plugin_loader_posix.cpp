// The native side of the plug-in loader: there is no menu, so the items the
// loader would insert are recorded for the tests.
#include <cstdio>
#include <vector>

#include "app/plugin_loader.h"

namespace {
std::vector<RecordedPluginMenuItem> gRecorded;
}

void InsertPluginMenuItem(void *, int topPosition, int position, int id, const char *text, int enabled) {
  RecordedPluginMenuItem item = {};
  item.topPosition = topPosition;
  item.position = position;
  item.id = id;
  item.enabled = enabled;
  snprintf(item.text, sizeof item.text, "%s", text ? text : "");
  gRecorded.push_back(item);
}

void FocusPluginWindow(WindowHandle) {}

int CountRecordedPluginMenuItems() { return (int)gRecorded.size(); }

const RecordedPluginMenuItem *GetRecordedPluginMenuItem(int n) {
  return n >= 0 && n < (int)gRecorded.size() ? &gRecorded[(size_t)n] : nullptr;
}

void ClearRecordedPluginMenuItems() { gRecorded.clear(); }
