// The px entry points as a plug-in library really exports them: a test
// plug-in built with plain names and one built with underscore names are both
// found, and calls through the interface's pointer types pass their
// arguments intact.
#include <windows.h>

#include <cstring>
#include <string>

#include "app/plugin_api.h"
#include "test_support.h"

namespace {
std::string LibraryPath(const char *name) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self);
  return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

// The lookup the loader does: the family's first entry decides whether every
// entry is taken by its plain or by its underscore name.
FARPROC FindEntry(HMODULE module, const char *name, int underscore) {
  std::string n = underscore ? std::string("_") + name : std::string(name);
  return GetProcAddress(module, n.c_str());
}

template <typename Fn>
Fn EntryAs(HMODULE module, const char *name, int underscore) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(FindEntry(module, name, underscore)));
}
}  // namespace

TEST(PluginInterface, PlainAndUnderscoreNamesAreFound) {
  const struct {
    const char *dll;
    int underscore;
  } libraries[] = {{"pxtest_plain.dll", 0}, {"pxtest_underscore.dll", 1}};
  for (const auto &lib : libraries) {
    HMODULE m = LoadLibraryA(LibraryPath(lib.dll).c_str());
    ASSERT_NE(m, nullptr) << lib.dll;
    int underscore = GetProcAddress(m, "PXREADSUFFIX") ? 0 : GetProcAddress(m, "_PXREADSUFFIX") ? 1 : -1;
    EXPECT_EQ(underscore, lib.underscore) << lib.dll;

    auto suffix = EntryAs<PxReadSuffixFn>(m, "PXREADSUFFIX", underscore);
    auto init = EntryAs<PxReadInitFn>(m, "PXREADINIT", underscore);
    auto kind = EntryAs<PxReadKindFn>(m, "PXREADKIND", underscore);
    auto path = EntryAs<PxReadPathFn>(m, "PXREADPATH", underscore);
    ASSERT_TRUE(suffix && init && kind && path) << lib.dll;
    EXPECT_EQ(FindEntry(m, "PXREADCLOSE", underscore), nullptr);

    char list[PX_SUFFIX_SIZE] = {};
    suffix(list);
    EXPECT_STREQ(list, ".TAP;.CL");
    int32_t ok = 0;
    init(&ok);
    EXPECT_EQ(ok, 1);
    int32_t english = 1;
    char text[PX_KIND_SIZE] = {};
    kind(&english, text);
    EXPECT_STREQ(text, "Test paths");

    int32_t line = 0, motion = 0, reserved = 0, plane = 0, extra1 = 0, extra2 = 0, status = 0;
    double target[3] = {}, centre[3] = {}, feed = 0;
    path(&line, &motion, &reserved, target, centre, &plane, &feed, &extra1, &extra2, &status);
    EXPECT_EQ(line, 7);
    EXPECT_EQ(motion, 2);
    EXPECT_EQ(target[1], -2.5);
    EXPECT_EQ(centre[2], 0.25);
    EXPECT_EQ(plane, 17);
    EXPECT_EQ(feed, 1200.0);
    EXPECT_EQ(status, 1);
    FreeLibrary(m);
  }
}
