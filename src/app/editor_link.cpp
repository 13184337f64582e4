// The external editor link; see editor_link.h. The editor is told what to
// show by its command line at start, then by window messages (Hidemaru runs
// a one-line macro file written here). Paths always go on a command line in
// double quotes: a blank in a folder name must not split the argument.
#include "app/editor_link.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_report.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"  // GetProgress
#include "app/title_paths.h"
#include "defs/settings.h"
#include "defs/text_fields.h"  // HasSuffixNoCase, HasFolderPart, SameTextNoCaseDbcs
#include "nc/nc_source.h"  // gNcFilePath, gJumpLine, gNcLineCounter
#include "port/port.h"

int32_t gEditorKind = EDITOR_KIND_PLAIN;
WindowHandle gEditorWindow = nullptr;
int32_t gEditorLinked = 0;
int32_t gEditorCanJump = 0;
char gEditorLinkedPath[260];
int32_t gHidemaruMacroCommand = 0;
int32_t gMiwEditor = 0;

namespace {

// The window messages the editors understand.
enum : uint32_t {
  MSG_KEYUP = 0x0101,
  MSG_COMMAND = 0x0111,
  MSG_USER = 0x0400,
  KEY_DOWN_ARROW = 0x28,
  TERAPAD_JUMP = MSG_USER + 100,
  HIDEMARU_TOP = 23,
  HIDEMARU_LINE_DOWN = 15,
  HIDEMARU_CLOSE = 10,
  K2_CLOSE = 17,
};
const int kPolls = 10;
const int kPollMs = 100;
// 2023-01-01 00:00 UTC in 100 ns units since 1601.
const int64_t kYear2023 = 133170048000000000LL;

uint32_t sK2JumpMessage = 0;

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// The program's name ends in name, or in name + ".exe".
int ProgramIs(const char *program, const char *name) {
  char withExe[32];
  snprintf(withExe, sizeof withExe, "%s.exe", name);
  return HasSuffixNoCase(program, name) || HasSuffixNoCase(program, withExe);
}

void ForgetWindow() {
  gEditorWindow = nullptr;
  gEditorLinked = 0;
}

// To the linked window; a window that is gone or does not answer ends the
// link, so a run does not wait on it block after block.
int SendToEditor(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!gEditorWindow) return 0;
  if (!gEditorPlatform.isWindow(gEditorWindow) || !gEditorPlatform.send(gEditorWindow, message, wParam, lParam)) {
    ForgetWindow();
    return 0;
  }
  return 1;
}

void SendK2Jump(int32_t line) {
  if (!sK2JumpMessage) sK2JumpMessage = gEditorPlatform.registerMessage("K2EDITOR LINEJUMP");
  if (sK2JumpMessage) SendToEditor(sK2JumpMessage, 1, line);
}

// TeraPad and K2Editor take a line the same way for a jump and a step.
void SendLineNumber(int32_t kind, int32_t line) {
  if (kind == EDITOR_KIND_TERAPAD)
    SendToEditor(TERAPAD_JUMP, (uintptr_t)line, 0);
  else if (kind == EDITOR_KIND_K2)
    SendK2Jump(line);
}

void ShowEditorFailure(const char *english, const char *japanese, const char *what) {
  ReportCommandFailed("%s: %s", Text(english, japanese), what);
  ShowMessageOrLog(what, Text(english, japanese), MSGBOX_OK | MSGBOX_TOPMOST);
}

// Kind 1: the newest process's window among those whose titles match,
// unless the editor's own bare window hangs under it (still starting).
struct Search {
  const EditorProfile *profile;
  WindowHandle best;
  int64_t bestCreated;
  WindowHandle bareParents[16];
  int bareCount;
};

int VisitWindow(const EditorWindowInfo *info, void *context) {
  Search *s = (Search *)context;
  if (!info || !info->window || !info->title) return 1;
  if (s->profile->bareTitle && strcmp(info->title, s->profile->bareTitle) == 0) {
    if (s->bareCount < (int)(sizeof s->bareParents / sizeof s->bareParents[0]))
      s->bareParents[s->bareCount++] = info->parent;
  } else if (MatchesEditorTitle(s->profile, info->title) && (!s->best || info->processCreated > s->bestCreated)) {
    s->best = info->window;
    s->bestCreated = info->processCreated;
  }
  return 1;
}

WindowHandle FindEditorWindow(const EditorProfile &profile) {
  if (profile.kind == EDITOR_KIND_HIDEMARU) {
    Search s = {&profile, nullptr, 0, {}, 0};
    gEditorPlatform.enumWindows(VisitWindow, &s);
    for (int i = 0; i < s.bareCount; i++)
      if (s.best && s.bareParents[i] == s.best) return nullptr;
    return s.best;
  }
  for (int i = 0; i < profile.titleCount; i++) {
    WindowHandle w = gEditorPlatform.findWindow(profile.titles[i]);
    if (w && gEditorPlatform.isWindow(w)) return w;
  }
  return nullptr;
}

}  // namespace

void ChooseEditorProfile(const char *program, const char *ncPath, EditorProfile *out) {
  memset(out, 0, sizeof *out);
  out->kind = -1;
  char name[260], folder[260];
  GetFileNameOfPath(ncPath, 1, name, sizeof name);
  TrimPathToFolder(ncPath, folder, sizeof folder);
  if (ProgramIs(program, "maruo") || ProgramIs(program, "hidemaru")) {
    int maruo = ProgramIs(program, "maruo");
    out->kind = EDITOR_KIND_HIDEMARU;
    snprintf(out->prefixes[0], sizeof out->prefixes[0], "%s ", ncPath);
    snprintf(out->prefixes[1], sizeof out->prefixes[1], "%s ", name);
    out->suffix = maruo ? " - Maruo" : " - 秀丸";
    // Hidemaru's suffix varies after the dash; only " - " is compared.
    out->suffixCompare = maruo ? strlen(out->suffix) : 3;
    out->bareTitle = maruo ? "Maruo" : "秀丸エディタ";
    out->option = "/j%2 %1";
  } else if (ProgramIs(program, "terapad")) {
    out->kind = EDITOR_KIND_TERAPAD;
    snprintf(out->titles[0], sizeof out->titles[0], "%s - TeraPad", name);
    snprintf(out->titles[1], sizeof out->titles[1], "%s * - TeraPad", name);
    out->titleCount = 2;
    out->option = "/j=%2 %1";
  } else if (ProgramIs(program, "K2editor")) {
    out->kind = EDITOR_KIND_K2;
    snprintf(out->titles[0], sizeof out->titles[0], "%s[%s] - K2Editor", name, folder);
    snprintf(out->titles[1], sizeof out->titles[1], "%s - K2Editor", ncPath);
    snprintf(out->titles[2], sizeof out->titles[2], "%s - K2Editor", name);
    snprintf(out->titles[3], sizeof out->titles[3], "[変更]%s[%s] - K2Editor", name, folder);
    out->titleCount = 4;
    out->option = "/j%2 %1";
  } else if (ProgramIs(program, "MIW")) {
    out->miw = 1;
  } else if (ProgramIs(program, "notepad")) {
    out->kind = EDITOR_KIND_PLAIN;
  }
}

int MatchesEditorTitle(const EditorProfile *profile, const char *title) {
  if (!profile->suffix || !title) return 0;
  size_t n = strlen(title), s = strlen(profile->suffix);
  if (n < s || memcmp(title + n - s, profile->suffix, profile->suffixCompare) != 0) return 0;
  for (const char *prefix : profile->prefixes) {
    size_t p = strlen(prefix);
    if (p > 1 && p <= n && SameTextNoCaseDbcs(title, prefix, p)) return 1;
  }
  return 0;
}

int32_t EditorStartLine() {
  int32_t line = gJumpLine != 0 ? (gJumpLine < 0 ? -gJumpLine : gJumpLine) : gNcLineCounter;
  return line < 1 ? 1 : line;
}

int BuildEditorCommandLine(const char *option, const char *ncPath, int32_t miw, int32_t line, char *out,
                           size_t capacity) {
  if (!capacity) return 0;
  out[0] = 0;
  if (strchr(ncPath, '"')) return 0;
  size_t n = 0;
  int quoteOpen = 0;
  auto put = [&](const char *text) {
    size_t k = strlen(text);
    if (n + k >= capacity) return 0;
    memcpy(out + n, text, k + 1);
    n += k;
    return 1;
  };
  for (const char *p = option; *p; p++) {
    char piece[300];
    if (p[0] == '%' && p[1] == '1') {
      snprintf(piece, sizeof piece, miw ? "\"%s" : "\"%s\"", ncPath);
      quoteOpen |= miw;
      p++;
    } else if (p[0] == '%' && p[1] == '2') {
      snprintf(piece, sizeof piece, "%ld", (long)line);
      p++;
    } else {
      piece[0] = *p;
      piece[1] = 0;
    }
    if (!put(piece)) return 0;
  }
  if (quoteOpen && !put("\"")) return 0;
  return 1;
}

void GetJumpMacroPath(char *out, size_t capacity) {
  if (HasFolderPart(gEditorMacroName)) {
    snprintf(out, capacity, "%s", gEditorMacroName);
    return;
  }
  for (const char *name : {"hidemaru", "hidemaru.exe", "maruo", "maruo.exe"}) {
    if (!HasSuffixNoCase(gEditorProgram, name)) continue;
    size_t keep = strlen(gEditorProgram) - strlen(name);
    snprintf(out, capacity, "%.*s%s", (int)keep, gEditorProgram, gEditorMacroName);
    return;
  }
  snprintf(out, capacity, "%s", gEditorMacroName);
}

void ComputeHidemaruMacroCommand() {
  int32_t slot = gEditorMacroNo;
  if (slot == -1)
    gHidemaruMacroCommand = 283;
  else if (slot < 16)
    gHidemaruMacroCommand = slot + 145;
  else if (slot < 31)
    gHidemaruMacroCommand = slot + 189;
  else if (slot < 81)
    gHidemaruMacroCommand = slot + 203;
}

int WriteJumpMacroFile(int32_t kind, int32_t line) {
  if (kind != EDITOR_KIND_HIDEMARU) return 0;
  char path[520];
  GetJumpMacroPath(path, sizeof path);
  FILE *f = OpenStream(path, "w");
  if (!f) return 0;
  int ok = fprintf(f, "moveto 0,%ld;\n", (long)(line < 1 ? 0 : line - 1)) > 0;
  ok &= fclose(f) == 0;
  // Read back once, so the editor finds the file complete.
  if ((f = OpenStream(path, "r")) != nullptr) fclose(f);
  return ok;
}

int32_t GetTeraPadCloseCommand(const char *program) {
  int64_t written = 0;
  return GetFileWriteTime(program, &written) && written < kYear2023 ? 42 : 31;
}

int EditorCanJumpToLine(int32_t kind) {
  if (gEditorPlugin.module && gEditorPlugin.jump) return 1;
  return kind >= EDITOR_KIND_HIDEMARU && kind <= EDITOR_KIND_K2;
}

int OpenFileInEditor(WindowHandle window, const char *program, const char *file) {
  char parameter[300];
  if (strchr(file, '"') || snprintf(parameter, sizeof parameter, "\"%s\"", file) >= (int)sizeof parameter) {
    ShowEditorFailure("The file name cannot be given to the editor.", "このファイル名はエディタに渡せません", file);
    return 0;
  }
  if (!gEditorPlatform.shellExecute(window, program, parameter)) {
    ShowEditorFailure("The editor could not be started.", "エディタを起動できません", program);
    return 0;
  }
  return 1;
}

int LaunchEditorOnNcFile(WindowHandle window) {
  const char *nc = gNcFilePath;
  if (gEditorLinked && gEditorWindow && gEditorPlatform.isWindow(gEditorWindow) &&
      strlen(nc) == strlen(gEditorLinkedPath) && SameTextNoCaseDbcs(nc, gEditorLinkedPath, strlen(nc))) {
    gEditorPlatform.bringToFront(gEditorWindow);
    return 1;
  }
  EditorProfile profile;
  ChooseEditorProfile(gEditorProgram, nc, &profile);
  if (profile.kind >= 0) gEditorKind = profile.kind;
  gMiwEditor = profile.miw;
  if (profile.kind >= EDITOR_KIND_PLAIN && profile.kind <= EDITOR_KIND_K2 && gEditorPlugin.module) ResetEditorPlugin();
  if (profile.kind == EDITOR_KIND_HIDEMARU) {
    ComputeHidemaruMacroCommand();
    WriteJumpMacroFile(EDITOR_KIND_HIDEMARU, 1);
  }
  const char *option = strlen(gEditorOption) == 2 && profile.option ? profile.option : gEditorOption;
  char line[1024];
  if (!BuildEditorCommandLine(option, nc, gMiwEditor, EditorStartLine(), line, sizeof line)) {
    ShowEditorFailure("The NC file name cannot be given to the editor.", "このNCファイル名はエディタに渡せません", nc);
    return 0;
  }
  gEditorLinked = 0;
  gEditorWindow = nullptr;
  gEditorCanJump = EditorCanJumpToLine(gEditorKind);
  if (!gEditorPlatform.shellExecute(window, gEditorProgram, line)) {
    ShowEditorFailure("The editor could not be started.", "エディタを起動できません", gEditorProgram);
    return 0;
  }
  if (gEditorPlugin.module && gEditorPlugin.findWindow) {
    char path[260];
    snprintf(path, sizeof path, "%s", nc);
    int32_t linked = 0;
    gEditorPlugin.findWindow(path, &linked);
    gEditorLinked = linked != 0;
    if (gEditorLinked) snprintf(gEditorLinkedPath, sizeof gEditorLinkedPath, "%s", nc);
    return 1;
  }
  if (profile.kind < EDITOR_KIND_HIDEMARU || profile.kind > EDITOR_KIND_K2) return 1;
  for (int poll = 0; poll < kPolls; poll++) {
    gEditorPlatform.sleepMs(kPollMs);
    WindowHandle w = FindEditorWindow(profile);
    if (!w) continue;
    gEditorWindow = w;
    gEditorLinked = 1;
    snprintf(gEditorLinkedPath, sizeof gEditorLinkedPath, "%s", nc);
    return 1;
  }
  return 1;
}

void JumpEditorToLine(int32_t kind, int32_t line, int32_t position) {
  if (gEditorPlugin.module && gEditorPlugin.jump2) {
    int32_t p = position;
    gEditorPlugin.jump2(&p);
    return;
  }
  if (gEditorPlugin.module && gEditorPlugin.jump) {
    int32_t l = line;
    gEditorPlugin.jump(&l);
    return;
  }
  if (kind != EDITOR_KIND_HIDEMARU)
    SendLineNumber(kind, line);
  else if (WriteJumpMacroFile(EDITOR_KIND_HIDEMARU, line))
    SendToEditor(MSG_COMMAND, (uintptr_t)gHidemaruMacroCommand, 0);
}

void StepEditorLine(int32_t kind, int32_t line) {
  if (gEditorPlugin.module) {
    if (line == 1 && gEditorPlugin.top) {
      int32_t k = kind, l = line;
      gEditorPlugin.top(&k, &l);
    } else if (gEditorPlugin.down2) {
      uint32_t progress = GetProgress();
      gEditorPlugin.down2(&progress);
    } else if (gEditorPlugin.down) {
      int32_t l = line;
      gEditorPlugin.down(&l);
    }
    return;
  }
  if (kind != EDITOR_KIND_HIDEMARU)
    SendLineNumber(kind, line);
  else if (line == 1)
    SendToEditor(MSG_COMMAND, HIDEMARU_TOP, 0);
  else if (SendToEditor(MSG_COMMAND, HIDEMARU_LINE_DOWN, 0))
    SendToEditor(MSG_KEYUP, KEY_DOWN_ARROW, 1);
}

void CloseEditorWindow(int32_t kind) {
  if (gEditorPlugin.module) {
    if (gEditorPlugin.exit) {
      int32_t k = kind;
      gEditorPlugin.exit(&k);
    }
    return;
  }
  if (!gEditorLinked || !gEditorWindow) return;
  uintptr_t command;
  switch (kind) {
    case EDITOR_KIND_HIDEMARU: command = HIDEMARU_CLOSE; break;
    case EDITOR_KIND_TERAPAD: command = (uintptr_t)GetTeraPadCloseCommand(gEditorProgram); break;
    case EDITOR_KIND_K2: command = K2_CLOSE; break;
    default: return;
  }
  SendToEditor(MSG_COMMAND, command, 0);
  ForgetWindow();
}

void ResetEditorLinkState() {
  gEditorKind = EDITOR_KIND_PLAIN;
  ForgetWindow();
  gEditorCanJump = 0;
  gEditorLinkedPath[0] = 0;
  gHidemaruMacroCommand = 0;
  gMiwEditor = 0;
  sK2JumpMessage = 0;
  gEditorPlatform = kSystemEditorPlatform;
}
