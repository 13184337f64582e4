// Plug-in libraries on Windows. A library is loaded by the full path it is
// given: LOAD_WITH_ALTERED_SEARCH_PATH makes the libraries it needs come from
// its own folder first, never from the current folder the program happens
// to be in. Load failures show no system box.
#include <windows.h>

#include "port/port.h"

LibraryModule *OpenLibrary(const char *path) {
  if (!path || !path[0]) return nullptr;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(oldMode);
  return reinterpret_cast<LibraryModule *>(module);
}

LibraryEntry FindLibraryEntry(LibraryModule *module, const char *name) {
  if (!module || !name) return nullptr;
  return reinterpret_cast<LibraryEntry>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

void CloseLibrary(LibraryModule *module) {
  if (module) FreeLibrary(reinterpret_cast<HMODULE>(module));
}
