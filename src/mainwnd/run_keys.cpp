// The run keys; see run_keys.h.
#include "mainwnd/run_keys.h"

#include "../../resources/resource.h"
#include "app/plugin_loader.h"
#include "mainwnd/nc_commands.h"

int RunKeyCommand(uint32_t virtualKey) {
  enum { KEY_F5 = 0x74, KEY_F6, KEY_F7, KEY_F8, KEY_F9 };
  if (gNcSelected <= 0) return 0;
  switch (virtualKey) {
    case KEY_F5: return IDM_RUN_RESULT;
    case KEY_F6: return IDM_RUN_TIP_PATH;
    case KEY_F7: return IDM_FAST_RUN_RESULT;
    case KEY_F8: return gSimPlugins[0].module ? IDM_SIM_PLUGIN_1 : 0;
    case KEY_F9: return gSimPlugins[1].module ? IDM_SIM_PLUGIN_2 : 0;
    default: return 0;
  }
}
