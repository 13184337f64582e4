// NC text from arbitrary bytes through the block reader, the filters and the
// word readers. The input is a controller definition, a NUL byte, then the
// NC program.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "nc/block_filter.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"
#include "nc/alarms.h"
#include "port/port.h"

#include "controller_input.h"

namespace {
void ReadWords(const char *block) {
  int32_t n = (int32_t)strlen(block);
  for (int32_t i = 0; i < n; i++) {
    if (!isalpha((unsigned char)block[i])) continue;
    int32_t pos = i + 1, iv;
    double v;
    ReadCoordinateWord(&pos, block, &v);
    pos = i + 1;
    ReadRealWordMilli(&pos, block, &v);
    ReadRealWordMode(&pos, block, &v);
    ReadRealWordDivided(&pos, block, 1000, &v);
    ReadPlainRealWord(&pos, block, &v);
    ToNcUnits(v);
    pos = i + 1;
    ReadIntWord(&pos, block, &iv);
    pos = i;
    SkipComment(&pos, block);
    FindNextNonBlank(block + i, '(');
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string base = "/tmp/paxlom_nc_fuzz_" + std::to_string(getpid());
  SetMessageBoxRecording(1);
  ClearRecordedMessageBoxes();
  ControllerFuzzInput in = ReadFuzzController(base, data, size);
  WriteFuzzFile(base + ".nc", in.nc, in.ncSize);
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s.nc", base.c_str());
  if (gSubProgramsInFile) {
    PrescanNcFile();
    // Read every recorded program from memory as well.
    for (int32_t i = 0; i < gSubProgramTable.count && i < 8; i++) {
      if (!EnterInMemorySubProgram(i)) break;
      int guard = 0;
      while (gSubLevel > 0 && guard++ < 2000) {
        if (NextBlock()) ReadWords(gBlockText);
        if (strncmp(gBlockText, "M99", 3) == 0) LeaveSubProgramLevel();
      }
    }
  }
  gNcFile = fopen(gNcFilePath, "rb");
  int guard = 0;
  while (gNcFile && guard++ < 100000) {
    int32_t r = NextBlock();
    if (r == 0) {
      // A CODE CHECK error: read on with the next line.
      if (gProgramEndState != 0) break;
      gNcErrorCode = 0;
      continue;
    }
    if (strlen(gBlockText) >= BLOCK_TEXT_SIZE) __builtin_trap();
    ReadWords(gBlockText);
    IsStopBlock(gBlockText);
    PushPreReadBlock();
    NextPreReadBlock();
  }
  ResetNcSourceState();
  ResetSubProgramMemory();
  ResetControllerState();
  gProgramEndState = 0;
  gNcErrorCode = 0;
  return 0;
}
