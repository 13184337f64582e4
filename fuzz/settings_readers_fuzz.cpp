// Fuzzes the readers of the shop's settings: the first byte picks the machine
// definition, the colour file or the settings file (read through the POSIX
// profile functions); the rest is the file's text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "port/port.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string path = "/tmp/paxlom_settings_fuzz_" + std::to_string(getpid());
  static bool started = false;
  if (!started) {
    SetMessageBoxRecording(1);
    SetStartupFolders();
    started = true;
  }
  if (size < 1) return 0;
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);
  switch (data[0] % 3) {
    case 0:
      snprintf(gMachineFilePath, sizeof gMachineFilePath, "%s", path.c_str());
      ReadMachineFile();
      break;
    case 1:
      ReadColorFile(path.c_str());
      break;
    default:
      snprintf(gSettingsFileName, sizeof gSettingsFileName, "%s", path.c_str());
      for (char &c : gSettingsFileName)
        if (c == '/') c = '\\';
      ReadSettingsFile();
      break;
  }
  ClearRecordedMessageBoxes();
  return 0;
}
