// Message boxes: the recording mode shared by both sides. Tests turn it on so
// that no box is ever shown and the exact caption and text can be asserted;
// the real box is shown by ShowPlatformMessageBox (msgbox_win.cpp,
// msgbox_posix.cpp).
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "port/port.h"
#include "port/port_internal.h"

namespace {
int gRecording = 0;
void *gOwner = nullptr;
std::deque<int> gAnswers;
std::vector<RecordedMessageBox> gRecorded;

void CopyBounded(char *to, size_t capacity, const char *from) {
  if (!from) from = "";
  size_t n = strlen(from);
  if (n >= capacity) n = capacity - 1;
  memcpy(to, from, n);
  to[n] = 0;
}
}  // namespace

int ShowMessageBox(const char *caption, const char *text, unsigned flags) {
  if (!gRecording) return ShowPlatformMessageBox(caption, text, flags);
  RecordedMessageBox box;
  CopyBounded(box.caption, sizeof box.caption, caption);
  CopyBounded(box.text, sizeof box.text, text);
  box.flags = flags;
  gRecorded.push_back(box);
  if (!gAnswers.empty()) {
    int answer = gAnswers.front();
    gAnswers.pop_front();
    return answer;
  }
  return (flags & 0xF) == MSGBOX_YESNO ? MSGBOX_ANSWER_NO : MSGBOX_ANSWER_OK;
}

int ShowFileMessageBox(const char *message, const char *path, unsigned flags) {
  std::string text = std::string(message ? message : "") + "\n" + (path ? path : "");
  return ShowMessageBox("PAXLOM2000", text.c_str(), flags);
}

void SetMessageBoxOwner(void *window) { gOwner = window; }
void *MessageBoxOwner() { return gOwner; }

void SetMessageBoxRecording(int on) { gRecording = on; }
int IsMessageBoxRecording() { return gRecording; }
void QueueMessageBoxAnswer(int answer) { gAnswers.push_back(answer); }
int CountRecordedMessageBoxes() { return (int)gRecorded.size(); }

const RecordedMessageBox *GetRecordedMessageBox(int n) {
  if (n < 0 || n >= (int)gRecorded.size()) return nullptr;
  return &gRecorded[n];
}

void ClearRecordedMessageBoxes() {
  gRecorded.clear();
  gAnswers.clear();
}
