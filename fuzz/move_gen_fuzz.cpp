// NC text from arbitrary bytes through the move generator and the position
// transforms, as the run loop drives them: cutter compensation with its
// look-ahead, canned cycles, split rapids, reference returns and frames from
// any text, on both roads (one block ahead and "PRE READ"). The input is a
// controller definition, a NUL byte, then the NC program.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "nc/nurbs.h"
#include "port/port.h"

#include "controller_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string base = "/tmp/paxlom_move_gen_fuzz_" + std::to_string(getpid());
  SetMessageBoxRecording(1);
  ClearRecordedMessageBoxes();
  const ControllerFuzzInput in = ReadFuzzController(base, data, size);
  const std::string nc = base + ".nc";
  WriteFuzzFile(nc, in.nc, in.ncSize);
  gMovePitch = 1.0;
  const int32_t ownPreRead = gPreReadBlocks;
  for (int road = 0; road < 2; road++) {
    gPreReadBlocks = road ? (ownPreRead ? 0 : 10) : ownPreRead;
    ResetNcState();
    ResetMoveGenState();
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", nc.c_str());
    gNcFile = OpenStream(nc.c_str(), "rb");
    if (!gNcFile) break;
    // A generator that never ends is a fault the call count shows.
    for (int call = 0; call < 20000 && gProgramEndState != 2 && gNcErrorCode <= 0; call++) {
      NextMove();
      if (!gStartCodeSeen || gStartCodeBlock || HasPendingCompSegmentsAtEnd()) continue;
      AdvanceBlockPosition();
      for (int a = 0; a < 3; a++) gControlPoint[a] = gCurrentMove.machineEnd[a];
    }
    if (gNcFile) fclose(gNcFile);
    gNcFile = nullptr;
  }
  CloseAlarmFile();
  FreeNurbsBuffers();
  ResetNcSourceState();
  ResetSubProgramMemory();
  ResetControllerState();
  ResetMachineState();
  ResetDefineSettingsState();
  ResetMoveGenState();
  ResetNcState();
  unlink(nc.c_str());
  unlink((base + ".ctl").c_str());
  return 0;
}
