// The example shop in a test's scratch folder, for the Windows-side tests
// that start paxlom.exe.
#ifndef PAXLOM_TESTS_WIN_SHOP_SUPPORT_H
#define PAXLOM_TESTS_WIN_SHOP_SUPPORT_H

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "test_support.h"  // TestDataPath

// The example shop (settings, tool table, arbor, controller, machine and
// colour files) copied into the folder, with the line (such as "VIEW_T=1")
// added to the settings' [Save] section when one is given; false when a
// file could not be copied or the section is missing.
inline bool CopyExampleShop(const std::string &folder, const char *saveLine = nullptr) {
  for (const char *name : {"paxlom.ini", "atc.ttl", "bt40.atl", "zezad.ctl", "vuzud.mtl", "shop.ctc"})
    if (!CopyFileA(TestDataPath(std::string("..\\..\\examples\\") + name).c_str(), (folder + "\\" + name).c_str(),
                   FALSE))
      return false;
  if (!saveLine) return true;
  const std::string ini = folder + "\\paxlom.ini";
  std::string text;
  {
    std::ifstream in(ini, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t at = text.find("[Save]");
  if (at == std::string::npos) return false;
  text.insert(text.find('\n', at) + 1, std::string(saveLine) + "\r\n");
  std::ofstream(ini, std::ios::binary) << text;
  return true;
}

#endif
