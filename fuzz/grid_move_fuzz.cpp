// The work grid sized from a block definition, then a short NC program
// stepped and cut on it by a result run. The input is text: a block as the
// settings write it ("(x1,y1,z1,x2,y2,z2)"), a line with the work and move
// pitches, a line with the tool's kind, diameter and corner radius, then the
// NC program. Blocks of every size go through the sizing; only small grids
// are cut (a large one is sound input but only costs the fuzzer memory), and
// refused sizes must leave no work. Moves of any length and radius are cut,
// so step counts, the clipping to the work and the kernels at the grid's
// edges are exercised. For the same reason the fuzzer keeps to blocks at
// most 10 m tall and to move pitches of at least a hundredth of the work
// pitch: a tool that goes through all of a block a kilometre tall (a taller
// one is refused), or down to the finest pitch the settings take, must take
// its steps one by one, which costs time and finds nothing new.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../resources/resource.h"
#include "app/command_line.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "mainwnd/work_commands.h"
#include "nc/alarms.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "port/port.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

// Grids the fuzzer cuts: 64 x 64 nodes at most, 10 m tall at most.
const int64_t kMaxFuzzCells = 4096;
const double kMaxFuzzHeight = 10000.0;
const int kMaxProgramLines = 24;

const int kToolKinds[] = {TOOL_KIND_FLAT, TOOL_KIND_BALL, TOOL_KIND_BULL, TOOL_KIND_TAPER_BALL,
                          TOOL_KIND_RADIUS, TOOL_KIND_KEGAKI};

// The next line of the input (without its end); the rest stays in text.
std::string TakeLine(std::string *text) {
  size_t end = text->find('\n');
  std::string line = text->substr(0, end);
  text->erase(0, end == std::string::npos ? text->size() : end + 1);
  return line;
}

// Up to n numbers of a line, 0 where missing.
void ReadNumbers(const std::string &line, double *out, int n) {
  const char *p = line.c_str();
  for (int i = 0; i < n; i++) {
    char *end;
    out[i] = strtod(p, &end);
    if (end == p) out[i] = 0;
    p = end;
    while (*p == ' ' || *p == ',') p++;
  }
}

void ResetAll() {
  ResetToolTableState();
  ResetCurrentToolState();
  ResetDefineSettingsState();
  ResetSettingsState();
  ResetMachineState();
  ResetControllerState();
  ResetWorkGridState();
  ResetSnapshotState();
  ResetViewState();
  ResetCutStepState();
  ResetNcSourceState();
  ResetAlarmsState();
  ResetRunPauseState();
  ResetRunState();
  ResetWorkCommandState();
}

// Sizes the grid from the block as the model set-up does; 1 with a small
// grid to cut on.
int SizeGridFromBlock(const std::string &block, double workPitch) {
  ParseInitialSize(block.c_str());
  gWorkPitchAuto = 0;
  gWorkPitchSetting = workPitch > 0 && std::isfinite(workPitch) ? workPitch : 1.0;
  double pitch = gWorkPitchSetting > gMinWorkPitch ? gWorkPitchSetting : gMinWorkPitch;
  int64_t cells = CountGridNodes(gWorkBoxMax[0] - gWorkBoxMin[0], pitch) *
                  CountGridNodes(gWorkBoxMax[1] - gWorkBoxMin[1], pitch);
  if (cells > kMaxFuzzCells && cells <= WORK_GRID_MAX_CELLS) return 0;
  int defined = DefineBoxWork();
  if (cells > WORK_GRID_MAX_CELLS) {
    // A refused block leaves no work.
    if (defined || gWorkState != WORK_STATE_EMPTY || gHeights) __builtin_trap();
    return 0;
  }
  if (!defined) return 0;
  if ((int64_t)gGridCountX * gGridCountY != cells || gGridCellCount != cells || !gHeights) __builtin_trap();
  return std::fabs(gWorkTopZ) <= kMaxFuzzHeight && std::fabs(gWorkBaseZ) <= kMaxFuzzHeight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string folder = "/tmp/paxlom_grid_move_fuzz_" + std::to_string(getpid());
  static const int made = (CreateFolder(folder.c_str()), 1);
  (void)made;
  char oldFolder[1024];
  if (!GetCurrentFolder(oldFolder, sizeof oldFolder) || !SetCurrentFolder(folder.c_str())) return 0;
  SetMessageBoxRecording(1);
  ResetAll();
  gBatchMode = 1;
  gSoundOn = 0;
  gProgressBar = 0;
  AllocateToolTables();

  std::string text(reinterpret_cast<const char *>(data), size);
  std::string block = TakeLine(&text);
  double pitches[2], tool[3];
  ReadNumbers(TakeLine(&text), pitches, 2);
  ReadNumbers(TakeLine(&text), tool, 3);

  if (SizeGridFromBlock(block, pitches[0])) {
    // Cuts lower the block; the bottom filter may raise it to its bottom.
    const float top = std::fmax(gHeights[0], (float)gWorkBaseZ);
    // The move pitch as the readers take it: a sound one, else the default.
    gMovePitch = IsMovePitchSound(pitches[1], gWorkPitch) ? pitches[1] : 1.0;
    if (gMovePitch < 0.01 * gWorkPitch) gMovePitch = gWorkPitch;
    ToolRecord &t = gToolRecords[1];
    t = ToolRecord{};
    t.defined = 1;
    t.kind = kToolKinds[(size_t)std::fabs(std::fmod(tool[0], 6.0)) % 6];
    // A tool of at most 8 pitches keeps the steps cheap.
    double most = 8 * gWorkPitch;
    t.diameter = (float)std::fmin(std::fabs(tool[1]), most);
    if (!(t.diameter > 0)) t.diameter = (float)gWorkPitch;
    t.cornerRadius = (float)std::fmin(std::fabs(tool[2]), t.diameter / 2.0);
    t.cuttingLength = 30.0f;
    gAtcType = ATC_TYPE_DIRECT;
    gControlPoint[0] = gWorkOriginX;
    gControlPoint[1] = gWorkOriginY;
    gControlPoint[2] = gWorkTopZ + 10;

    // The program: tool 1 first, then the input's first lines.
    std::string program = "T1M06\n";
    for (int i = 0; i < kMaxProgramLines && !text.empty(); i++) program += TakeLine(&text) + "\n";
    if (FILE *f = fopen("p.nc", "wb")) {
      fwrite(program.data(), 1, program.size(), f);
      fclose(f);
      strcpy(gNcFilePath, "p.nc");
      HandleRunCommand(IDM_RUN_RESULT);
      // Cutting only lowers the work, and never to a value that is not one.
      for (int32_t i = 0; i < gGridCellCount; i++)
        if (!(gHeights[i] <= top) && !std::isnan(top)) __builtin_trap();
    }
  }

  ResetAll();
  ClearRecordedMessageBoxes();
  ClearRecordedNotifications();
  SetCurrentFolder(oldFolder);
  return 0;
}
