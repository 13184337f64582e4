// Tools from NC comments and from the NC file; see comment_tools.h. Each
// entry works on a copy of tool 0's record and gives it back only when its
// status says so, so a plug-in that finds nothing leaves tool 0 as it was.
// What a plug-in hands back is bounded before it is used: the name within
// its buffer, the pen within the pen table, the arbor's steps within their
// arrays.
#include "nc/comment_tools.h"

#include <cstdlib>
#include <cstring>

#include "app/plugin_loader.h"  // gNcComPlugin
#include "app/tool_browser.h"  // RepaintToolBrowser
#include "app/plugin_api.h"
#include "defs/current_tool.h"
#include "defs/tool_table.h"
#include "nc/nc_source.h"
#include "nc/plugin_tools.h"
#include "work/work_grid.h"  // gWorkPitch

int32_t gNcComEnabled = 1;
int32_t gTempTool = 0;
int32_t gTempToolKept = 0;
int32_t gTempToolIsFileTool = 0;
int32_t gNcComStatus[NCCOM_ENTRIES] = {0, 0, 0};

namespace {

// Asks an entry unless its last status stopped it (file entries keep none).
int Muted(const int32_t *lastStatus) { return lastStatus && *lastStatus == 2; }

void KeepStatus(int32_t *lastStatus, int32_t status) {
  if (lastStatus) *lastStatus = status;
}

// The tool entry; 1 when its tool became tool 0.
int TakeTool(PxNcComToolFn entry, const char *text, int32_t *lastStatus) {
  if (!entry || Muted(lastStatus)) return 0;
  ToolRecord t = gToolRecords[0];
  t.name = nullptr;
  int32_t pen = gToolPens[0], status = 0;
  float shift = gToolShifts[0];
  PluginToolArgs a;
  ToolRecordToPluginArgs(t, &a);
  // Room past the entry's 256 bytes, for a plug-in that writes too much.
  char name[PX_TOOL_NAME_SIZE + 256] = {};
  entry(text, &a.kind, &a.diameter, a.radii, &a.cornerCentreRadius, &a.cornerCentreHeight, &a.bottomAngle, a.side,
        a.values, &a.cuttingLength, name, &shift, &pen, &status);
  KeepStatus(lastStatus, status);
  if (status <= 0) return 0;
  name[PX_TOOL_NAME_SIZE - 1] = 0;
  t.kind = a.kind;
  t.diameter = a.diameter;
  t.cornerCentreRadius = a.cornerCentreRadius;
  t.cornerCentreHeight = a.cornerCentreHeight;
  t.bottomAngle = a.bottomAngle;
  t.cuttingLength = a.cuttingLength;
  // The entry writes the bottom angle into the record; the angle pair
  // carries it on.
  const float angles[2] = {t.bottomAngle, 0};
  ToolRecordFromPluginArgs(&t, a.radii, angles, a.side, a.values);
  CompleteToolGeometry(&t);
  t.defined = 1;
  t.name = name[0] ? strdup(name) : nullptr;
  free(gToolRecords[0].name);
  gToolRecords[0] = t;
  gToolShifts[0] = shift;  // PLUGIN_NO_SHIFT counts as none when selected
  if (pen >= 0 && pen <= 7) gToolPens[0] = pen;
  gTempTool = 1;
  gInitialToolNo = gCurrentToolNo = 0;
  return 1;
}

int TakeLength(PxNcComToolLenFn entry, const char *text, int32_t *lastStatus) {
  if (!entry || Muted(lastStatus)) return 0;
  ToolLengthRecord l = gToolLengths[0];
  PluginToolLengthArgs a;
  ToolLengthRecordToPluginArgs(l, &a);
  int32_t status = 0;
  entry(text, &a.kind, &a.length, &a.neckLength, &a.taperLength, a.values, &status);
  KeepStatus(lastStatus, status);
  if (status <= 0) return 0;
  l.kind = a.kind;
  l.length = a.length;
  l.neckLength = a.neckLength;
  l.taperLength = a.taperLength;
  ToolLengthRecordFromPluginArgs(&l, a.values);
  gToolLengths[0] = l;
  return 1;
}

int TakeArbor(PxNcComArborFn entry, const char *text, int32_t *lastStatus) {
  if (!entry || Muted(lastStatus)) return 0;
  ArborRecord a = gToolArbors[0];
  int32_t status = 0;
  entry(text, &a.present, &a.kind, &a.stepCount, a.diameters, a.lengths, a.stepCodes, &status);
  KeepStatus(lastStatus, status);
  if (status <= 0) return 0;
  if (a.stepCount < 0) a.stepCount = 0;
  if (a.stepCount > ARBOR_MAX_STEPS) a.stepCount = ARBOR_MAX_STEPS;
  gToolArbors[0] = a;
  return 1;
}

// The three entries in turn; the cutter is rebuilt when tool 0 is, or has
// become, the current tool and any of them gave something.
void AskEntries(PxNcComToolFn tool, PxNcComToolLenFn length, PxNcComArborFn arbor, const char *text,
                int32_t *statuses, int fileTool) {
  if (!gToolRecords) return;
  const int took = TakeTool(tool, text, statuses ? &statuses[NCCOM_TOOL] : nullptr);
  int gave = TakeLength(length, text, statuses ? &statuses[NCCOM_TOOLLEN] : nullptr);
  gave |= TakeArbor(arbor, text, statuses ? &statuses[NCCOM_ARBOR] : nullptr);
  if (took && fileTool) gTempToolKept = gTempToolIsFileTool = 1;
  if (!took && !(gave && gTempTool && gCurrentToolNo == 0)) return;
  SelectTool(0, 1, 0.0);
  SelectTool(0, 0, gWorkPitch);
  RepaintToolBrowser();
}

}  // namespace

void DefineToolFromComment() {
  const NcComPlugin &p = gNcComPlugin;
  if (!p.module || !p.tool || !gNcComEnabled) return;
  AskEntries(p.tool, p.toolLen, p.arbor, gBlockText, gNcComStatus, 0);
}

void DefineToolFromPluginFile() {
  const NcComPlugin &p = gNcComPlugin;
  if (!p.module || !p.toolFile || !gNcComEnabled) return;
  AskEntries(p.toolFile, p.toolLenFile, p.arborFile, gNcFilePath, nullptr, 1);
}

void ResetNcComStatuses() { memset(gNcComStatus, 0, sizeof gNcComStatus); }

void ResetCommentToolState() {
  gNcComEnabled = 1;
  gTempTool = gTempToolKept = gTempToolIsFileTool = 0;
  ResetNcComStatuses();
}
