// Plug-in libraries on Windows. A library is loaded by the full path it is
// given: LOAD_WITH_ALTERED_SEARCH_PATH makes the libraries it needs come from
// its own folder first, and the current folder the program happens to be in
// takes no part in the search. Load failures show no system box.
#include <windows.h>

#include <cstring>

#include "port/port.h"

namespace {

// The system searches the current folder after its own ones: a library that
// a plug-in needs and its own folder lacks would come from the data folder
// of the moment. SetDllDirectory("") takes that folder out of the search for
// the whole process, also for what a plug-in loads later; systems (and Wine)
// that keep it get the library's own folder as the current one while it
// loads.
void KeepCurrentFolderOutOfSearch() {
  static int done = 0;
  if (done) return;
  done = 1;
  typedef BOOL(WINAPI * SetDllDirectoryFn)(LPCSTR);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto set = kernel ? reinterpret_cast<SetDllDirectoryFn>(
                          reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDllDirectoryA")))
                    : nullptr;
  if (set) set("");
}

// The folder part of a full path ("" when it has none).
void FolderOfPath(const char *path, char *folder, size_t capacity) {
  size_t cut = 0;
  for (size_t i = 0; path[i]; i++) {
    if (IsLeadByte((unsigned char)path[i]) && path[i + 1]) {
      i++;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') cut = i;
  }
  if (cut == 0 || cut >= capacity) cut = 0;
  memcpy(folder, path, cut);
  folder[cut] = 0;
}

}  // namespace

LibraryModule *OpenLibrary(const char *path) {
  if (!path || !path[0]) return nullptr;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  KeepCurrentFolderOutOfSearch();
  char folder[MAX_PATH], current[MAX_PATH];
  FolderOfPath(path, folder, sizeof folder);
  DWORD n = GetCurrentDirectoryA(sizeof current, current);
  const bool moved = folder[0] && n > 0 && n < sizeof current && SetCurrentDirectoryA(folder);
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(oldMode);
  if (moved) SetCurrentDirectoryA(current);
  return reinterpret_cast<LibraryModule *>(module);
}

LibraryEntry FindLibraryEntry(LibraryModule *module, const char *name) {
  if (!module || !name) return nullptr;
  return reinterpret_cast<LibraryEntry>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

void CloseLibrary(LibraryModule *module) {
  if (module) FreeLibrary(reinterpret_cast<HMODULE>(module));
}
