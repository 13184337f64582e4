// The test plug-ins (tests/plugins) from the tests: where the build put them,
// copies of them under the names the loader looks for, and their test-only
// entries (the log of the entries called, the behaviour mode).
#ifndef PAXLOM_TESTS_PLUGIN_TEST_SUPPORT_H
#define PAXLOM_TESTS_PLUGIN_TEST_SUPPORT_H

#include <string>

#include "app/plugin_loader.h"
#include "test_support.h"

// "pxtest_read" -> the built library's path.
inline std::string TestPluginPath(const std::string &name) {
  std::string p = std::string(PAXLOM_TEST_PLUGIN_DIR) + "/" + name + PAXLOM_TEST_PLUGIN_SUFFIX;
  for (char &c : p)
    if (c == '/') c = '\\';
  return p;
}

// Copies the built library `name` into the folder as `as` + ".dll".
inline bool CopyTestPlugin(const std::string &name, const std::string &folder, const std::string &as) {
  std::string bytes = ReadWholeFile(TestPluginPath(name));
  return !bytes.empty() && WriteWholeFile(folder + "\\" + as + ".dll", bytes);
}

typedef void (*PxTestLogFn)(char *out, int32_t size);
typedef void (*PxTestSetModeFn)(int32_t mode);

// The entries the library has been asked for so far, in order.
inline std::string PluginLog(LibraryModule *module) {
  char text[4096] = "";
  if (auto log = reinterpret_cast<PxTestLogFn>(FindLibraryEntry(module, "PxTestLog"))) log(text, sizeof text);
  return text;
}

inline void SetPluginMode(LibraryModule *module, int32_t mode) {
  if (auto set = reinterpret_cast<PxTestSetModeFn>(FindLibraryEntry(module, "PxTestSetMode"))) set(mode);
}

// Unloads every plug-in and clears the slots when it goes.
struct LoadedPlugins {
  ~LoadedPlugins() {
    UnloadPluginLibraries();
    ResetPluginLoaderState();
  }
};

#endif
