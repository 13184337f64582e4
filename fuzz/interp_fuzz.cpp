// NC text from arbitrary bytes through InterpretBlock. The input is a
// controller definition, a NUL byte, then the NC program; every line is
// interpreted as a block, so table indices, arcs and frames from any text
// are exercised.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/machine.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/alarms.h"
#include "port/port.h"

#include "controller_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string base = "/tmp/paxlom_interp_fuzz_" + std::to_string(getpid());
  SetMessageBoxRecording(1);
  ClearRecordedMessageBoxes();
  const ControllerFuzzInput in = ReadFuzzController(base, data, size);
  const uint8_t *nc = in.nc;
  const size_t ncSize = in.ncSize, ctlSize = in.ctlSize;
  // The T n,m form with its widest H part.
  gAtcDirectTForm = ctlSize & 1 ? 4 : 0;
  gAtcDirectHDigits = (int32_t)(ctlSize % 5);
  ResetNcState();
  size_t start = 0;
  int guard = 0;
  while (start < ncSize && guard++ < 20000) {
    size_t end = start;
    while (end < ncSize && nc[end] != '\n') end++;
    size_t n = end - start;
    if (n > BLOCK_TEXT_SIZE - 2) n = BLOCK_TEXT_SIZE - 2;
    char block[BLOCK_TEXT_SIZE];
    memcpy(block, nc + start, n);
    block[n] = '\n';
    block[n + 1] = 0;
    // A NUL inside the line ends the block text there, as a C string does.
    if (strlen(block) == 0) {
      block[0] = '\n';
      block[1] = 0;
    }
    gNcErrorCode = 0;
    InterpretBlock(block);
    start = end + 1;
  }
  ResetNcSourceState();
  ResetSubProgramMemory();
  ResetControllerState();
  ResetMachineState();
  ResetNcState();
  return 0;
}
