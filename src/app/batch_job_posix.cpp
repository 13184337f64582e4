// The native build has no main window: its sink drops every message. Tests
// hand RunCommandLineJob a recording sink instead.
#include "app/batch_job.h"

namespace {
void DropMessage(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {DropMessage, nullptr};
}  // namespace

const CommandSink *GetMainWindowSink() { return &kNoWindow; }
