// The external text editor: files opened in it, and an editor window
// "linked" to the NC file whose caret follows the block being cut and jumps
// to a line on request. Editors are driven through their command-line
// options and window messages, or wholly by the pxeditor plug-in. Called by
// the NC source (per block), the paused run, the main window's NC edit
// command, its key commands and its shutdown.
//
// The other program's window is reached through EditorPlatform
// (editor_link_win.cpp; natively a seam that finds nothing): whatever comes
// back from it is checked before it is used, and a window that went away
// drops the link.
#ifndef PAXLOM_APP_EDITOR_LINK_H
#define PAXLOM_APP_EDITOR_LINK_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

enum EditorKind : int32_t {
  EDITOR_KIND_PLAIN = 0,     // Notepad or any editor without line control
  EDITOR_KIND_HIDEMARU = 1,  // Hidemaru or Maruo
  EDITOR_KIND_TERAPAD = 2,
  EDITOR_KIND_K2 = 3,
  EDITOR_KIND_PLUGIN = 99,  // pxeditor runs the editor
};

extern int32_t gEditorKind;
extern WindowHandle gEditorWindow;  // null when none
extern int32_t gEditorLinked;
extern int32_t gEditorCanJump;
extern char gEditorLinkedPath[260];  // the NC file the window shows
extern int32_t gHidemaruMacroCommand;
extern int32_t gMiwEditor;  // the editor program is MIW

// Starts the program on the file (always in double quotes). 1 started; 0
// when the shell refused or the name cannot be quoted, with a message.
int OpenFileInEditor(WindowHandle window, const char *program, const char *file);
// IDM_NC_EDIT: the editor on gNcFilePath, linked when its window shows up
// within a second. 1 started (or an already linked window brought to the
// front), 0 not. Blocks the window thread while it polls.
int LaunchEditorOnNcFile(WindowHandle window);
int EditorCanJumpToLine(int32_t kind);
// From "EXEC_MACRO_NO" into gHidemaruMacroCommand.
void ComputeHidemaruMacroCommand();
// Kind 1 only: the jump macro for the line. 1 written.
int WriteJumpMacroFile(int32_t kind, int32_t line);
void JumpEditorToLine(int32_t kind, int32_t line, int32_t position);
// Per block while the linked editor follows a run.
void StepEditorLine(int32_t kind, int32_t line);
// WM_DESTROY with "CLOSE END": the linked editor is told to close.
void CloseEditorWindow(int32_t kind);

// ---- The pieces of the launch, for tests ----

// What the end of "EXEC_PROGRAM" says about the editor.
struct EditorProfile {
  int32_t kind;  // unchanged for unknown editors and MIW: -1 here
  int32_t miw;
  int32_t titleCount;
  char titles[4][600];  // kinds 2 and 3: exact window titles, in order
  // Kind 1: a title starts with one of the prefixes and ends with the suffix
  // (compared over suffixCompare bytes at the suffix's place).
  char prefixes[2][300];
  const char *suffix;
  size_t suffixCompare;
  const char *bareTitle;  // the editor's own title
  const char *option;     // template for a two-character "EXEC_OPTION"; null keeps it
};
void ChooseEditorProfile(const char *program, const char *ncPath, EditorProfile *out);
// 1 when the kind-1 title belongs to the profile.
int MatchesEditorTitle(const EditorProfile *profile, const char *title);
// "%1" the NC path in double quotes (MIW: the closing quote ends the whole
// line), "%2" the line. 1, or 0 when it does not fit or the path holds a
// double quote (it could not be quoted).
int BuildEditorCommandLine(const char *option, const char *ncPath, int32_t miw, int32_t line, char *out,
                           size_t capacity);
// The line the editor opens on: |gJumpLine|, else gNcLineCounter, at least 1.
int32_t EditorStartLine();
void GetJumpMacroPath(char *out, size_t capacity);
// 42 for a TeraPad last written before 2023, else 31.
int32_t GetTeraPadCloseCommand(const char *program);
void ResetEditorLinkState();

// ---- Provided by editor_link_win.cpp / editor_link_posix.cpp ----
struct EditorWindowInfo {
  WindowHandle window;
  WindowHandle parent;
  const char *title;
  int64_t processCreated;  // creation time of its process; 0 unknown
};
struct EditorPlatform {
  // ShellExecuteA with the default verb and SW_SHOW: 1 started.
  int (*shellExecute)(WindowHandle owner, const char *program, const char *parameters);
  WindowHandle (*findWindow)(const char *title);  // top-level by exact title
  // Every top-level window; visit returns 0 to stop.
  void (*enumWindows)(int (*visit)(const EditorWindowInfo *info, void *context), void *context);
  int (*isWindow)(WindowHandle window);
  void (*bringToFront)(WindowHandle window);
  // Delivered within a short time: 1; 0 when the window is gone or hangs.
  int (*send)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  uint32_t (*registerMessage)(const char *name);  // 0 failed
  void (*sleepMs)(int milliseconds);
};
extern EditorPlatform gEditorPlatform;
extern const EditorPlatform kSystemEditorPlatform;

#endif
