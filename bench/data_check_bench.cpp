// The data check over a generated program of one million blocks: groups of
// ten blocks with rapids, plunges and lines, a G02 half circle, a G03 R arc
// and a G81 drilling cycle over two holes, with a tool change every 10,000
// groups. Reports the blocks read per second on the calling thread. Run by
// hand: build/native/bench/data_check_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "nc/data_check.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"

namespace {

const char kProgramName[] = "data_check_bench.nc";
const int kGroups = 100000;  // ten blocks each
int gProgramWritten = 0;

void WriteProgram() {
  if (gProgramWritten) return;
  FILE *f = fopen(kProgramName, "w");
  if (!f) abort();
  for (int g = 0; g < kGroups; g++) {
    int x = (g % 50) * 12, y = (g / 50 % 40) * 12;
    if (g % 10000 == 0) fprintf(f, "T%dM06\n", 1 + g / 10000 % 2);
    fprintf(f, "G00X%d.Y%d.Z5.S%dM03\n", x, y, 1000 + g % 7 * 500);
    fprintf(f, "G01Z-1.F%d.\n", 300 + g % 3 * 100);
    fprintf(f, "X%d.\n", x + 10);
    fprintf(f, "Y%d.5\n", y + 10);
    fprintf(f, "G02X%d.Y%d.5I-5.J0.\n", x, y + 10);
    fprintf(f, "G03X%d.Y%d.5R5.\n", x + 10, y + 10);
    fprintf(f, "G00Z5.\n");
    fprintf(f, "G81X%d.Y%d.Z-3.R2.F200.\n", x + 2, y + 2);
    fprintf(f, "X%d.\n", x + 8);
    fprintf(f, "G80\n");
  }
  fprintf(f, "M30\n");
  fclose(f);
  gProgramWritten = 1;
}

void SetUpShop() {
  ResetNcSourceState();
  ResetControllerState();
  ResetMachineState();
  ResetDefineSettingsState();
  ResetCurrentToolState();
  ResetToolTableState();
  ResetDataCheckState();
  ResetMoveGenState();
  gProgressBar = 0;
  gAtcType = ATC_TYPE_DIRECT;
  gRapidFeedThreshold = 10000;
  for (int a = 0; a < 3; a++) {
    gRapidRate[a] = 20000;
    gRapidAccel[a] = 0.3f;
    gCutAccel[a] = 0.2f;
  }
  gMaxMagazine = 20;
  if (!AllocateToolTables()) abort();
  for (int n = 1; n <= 2; n++) {
    gToolRecords[n].defined = 1;
    gToolRecords[n].kind = TOOL_KIND_BALL;
    gToolRecords[n].diameter = 6;
    gToolRecords[n].cornerRadius = 3;
  }
  gCurrentToolNo = gInitialToolNo = 1;
  for (double &v : gControlPoint) v = 0;
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", kProgramName);
}

void BM_DataCheckScan(benchmark::State &state) {
  WriteProgram();
  SetUpShop();
  int64_t blocks = 0;
  for (auto _ : state) {
    RunDataCheckScan(nullptr);
    if (gNcErrorCode != 0) {
      state.SkipWithError(("NC error " + std::to_string(gNcErrorCode)).c_str());
      break;
    }
    blocks += gRunStatistics.lineCount;
  }
  state.counters["blocks"] = (double)gRunStatistics.lineCount;
  state.counters["blocks/s"] = benchmark::Counter((double)blocks, benchmark::Counter::kIsRate);
  state.counters["machining s"] = gRunStatistics.time1 + gRunStatistics.time2;
}
BENCHMARK(BM_DataCheckScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  remove(kProgramName);
  return 0;
}
