// The command line from arbitrary text through the parser and the job's
// resolution, with a made-up file system: every path buffer must stay
// terminated inside its size and no number from the text may reach a value
// the rest of the program cannot hold.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

namespace {
// Names ending in "o.nc" open; "s.lnk" resolves to a tool table.
int CanOpen(const char *path) {
  size_t n = strlen(path);
  return n >= 4 && strcmp(path + n - 4, "o.nc") == 0;
}
int LongPath(const char *, char *, size_t) { return 0; }
int Shortcut(char *path, size_t capacity) {
  size_t n = strlen(path);
  if (n < 5 || strcmp(path + n - 5, "s.lnk") != 0 || capacity < 9) return 0;
  strcpy(path, "real.ttl");
  return 1;
}

void CheckTerminated(const char *buffer, size_t size) {
  if (!memchr(buffer, 0, size)) abort();
}

void CheckFinite(const double *values, int count) {
  for (int i = 0; i < count; i++)
    if (!std::isfinite(values[i])) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text((const char *)data, size);
  text = text.c_str();  // the program's command line ends at its first NUL
  ResetCommandLineState();
  ResetDefineSettingsState();
  ResetSettingsState();
  gToolTablePath[0] = gControllerFilePath[0] = gMachineFilePath[0] = gNcFilePath[0] = 0;
  for (int i = 0; i < 3; i++) gControlPoint[i] = gWorkBoxMax[i] = gWorkBoxMin[i] = gMoveWorkAmount[i] = gMoveWorkMinimum[i] = 0;
  gWorkPitch = gWorkPitchSetting = 1.0;
  gMovePitch = 0.5;
  gOffsetAmount = 0;

  CommandLineEnvironment env{};
  env.canOpen = CanOpen;
  env.getLongPath = LongPath;
  env.resolveShortcut = Shortcut;
  env.loadSuffixes[0] = ".ABC";
  env.saveSuffixes[1] = ".XYZ";
  env.modPluginCount = 1;
  env.modSlotByName[1] = 2;
  env.osVersionCode = size > 0 && (data[0] & 1) ? 10 : 75;
  ParseCommandLineIn(text.c_str(), &env);

  CheckTerminated(gSettingsFileName, sizeof gSettingsFileName);
  CheckTerminated(gColorFilePath, sizeof gColorFilePath);
  CheckTerminated(gToolTablePath, sizeof gToolTablePath);
  CheckTerminated(gControllerFilePath, sizeof gControllerFilePath);
  CheckTerminated(gMachineFilePath, sizeof gMachineFilePath);
  CheckTerminated(gWorkFilePath, sizeof gWorkFilePath);
  CheckTerminated(gNcFilePath, sizeof gNcFilePath);
  CheckTerminated(gBasicModelPath, sizeof gBasicModelPath);
  CheckTerminated(gMergeModelPath, sizeof gMergeModelPath);
  CheckTerminated(gWorkOutputPath, sizeof gWorkOutputPath);
  CheckTerminated(gCommandLineProblems, sizeof gCommandLineProblems);
  // What the job goes on with: refused values never reach it.
  CheckFinite(gControlPoint, 3);
  CheckFinite(gWorkBoxMax, 3);
  CheckFinite(gWorkBoxMin, 3);
  CheckFinite(gLoadTiltCentre, 3);
  CheckFinite(gMoveWorkAmount, 3);
  CheckFinite(gMoveWorkMinimum, 3);
  double singles[] = {gLoadTiltAngle, gLoadTiltSin, gLoadTiltCos, gWorkPitch, gMovePitch, gOffsetAmount,
                      gDifferenceMargin, gDifferenceOffset};
  CheckFinite(singles, (int)(sizeof singles / sizeof singles[0]));
  return 0;
}
