// The native build has no editor windows: nothing starts and nothing is
// found, so the launch reports that the editor could not be started. Tests
// put their own EditorPlatform in place.
#include "app/editor_link.h"

namespace {
int NoShell(WindowHandle, const char *, const char *) { return 0; }
WindowHandle NoWindow(const char *) { return nullptr; }
void NoWindows(int (*)(const EditorWindowInfo *, void *), void *) {}
int NotAWindow(WindowHandle) { return 0; }
void NoFront(WindowHandle) {}
int NotSent(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }
uint32_t NoMessage(const char *) { return 0; }
void NoSleep(int) {}
}  // namespace

const EditorPlatform kSystemEditorPlatform = {NoShell, NoWindow, NoWindows, NotAWindow,
                                              NoFront, NotSent,  NoMessage, NoSleep};
EditorPlatform gEditorPlatform = {NoShell, NoWindow, NoWindows, NotAWindow, NoFront, NotSent, NoMessage, NoSleep};
