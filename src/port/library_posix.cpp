// Plug-in libraries in the native build: shared objects through dlopen, so
// the loader's tests load real libraries here as well. The path is a
// program path; its name need not end in ".so".
#include <dlfcn.h>

#include "port/port.h"
#include "port/port_internal.h"

LibraryModule *OpenLibrary(const char *path) {
  char host[4096];
  if (!path || !path[0] || !FileExists(path) || !MakeHostPath(path, host, sizeof host)) return nullptr;
  return static_cast<LibraryModule *>(dlopen(host, RTLD_NOW | RTLD_LOCAL));
}

LibraryEntry FindLibraryEntry(LibraryModule *module, const char *name) {
  if (!module || !name) return nullptr;
  void *symbol = dlsym(module, name);
  return reinterpret_cast<LibraryEntry>(symbol);
}

void CloseLibrary(LibraryModule *module) {
  if (module) dlclose(module);
}
