// The data check scan and its statistics; see data_check.h.
#include "nc/data_check.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "nc/alarms.h"
#include "nc/comment_tools.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "nc/nurbs.h"
#include "nc/plugin_tools.h"
#include "nc/time_estimate.h"
#include "port/port.h"
#include "work/geometry.h"
#include "work/work_grid.h"

RunStatistics gRunStatistics;
int32_t gDataCheckMode = 0;
int32_t gDataCheckRunning = 0;

namespace {

const double kExtentStart = 9999999.0;

// Directions the last line, arc or NURBS move handed on; a very short arc
// repeats them so that it does not break a smooth segment.
double gLastStartDir[3], gLastEndDir[3];

void ResetExtents() {
  RunStatistics &r = gRunStatistics;
  for (int i = 0; i < 3; i++) {
    r.extentMax[i] = r.cutExtentMax[i] = -kExtentStart;
    r.extentMin[i] = r.cutExtentMin[i] = kExtentStart;
  }
}

// Plane axes of an arc: XY (17), ZX (18), YZ (19).
void PlaneAxes(int *axis1, int *axis2, int *normal) {
  switch (std::abs(gPlane)) {
    case 18:
      *axis1 = 2, *axis2 = 0, *normal = 1;
      break;
    case 19:
      *axis1 = 1, *axis2 = 2, *normal = 0;
      break;
    default:
      *axis1 = 0, *axis2 = 1, *normal = 2;
  }
}

// A machine position as the tool tip: plus the work offset, Z less the shift.
void AddExtentPoint(const double p[3], int cutting) {
  RunStatistics &r = gRunStatistics;
  double tip[3];
  AddVec3(p, gActiveWorkOffset, tip);
  tip[2] -= gCurToolShift;
  for (int i = 0; i < 3; i++) {
    if (tip[i] > r.extentMax[i]) r.extentMax[i] = tip[i];
    if (tip[i] < r.extentMin[i]) r.extentMin[i] = tip[i];
    if (!cutting) continue;
    if (tip[i] > r.cutExtentMax[i]) r.cutExtentMax[i] = tip[i];
    if (tip[i] < r.cutExtentMin[i]) r.cutExtentMin[i] = tip[i];
  }
}

int IsToolDefined(int32_t tool) { return IsToolNumberInTable(tool) && gToolRecords[tool].defined == 1; }

void ChangeTool(int32_t tool) {
  RunStatistics &r = gRunStatistics;
  // The machine stops for the change, and what was fed before it is the
  // old tool's.
  FlushSegmentTotals();
  gCurrentToolNo = tool;
  SelectTool(tool, 0, gWorkPitch);
  RetakeBlockAutoLengthOffset();
  r.time1 += gToolChangeTime;
  r.timeR += gToolChangeTime;
  // More changes than entries share the last entry rather than overrun it.
  if (r.toolTime[r.toolEntryCount] > 0 && r.toolEntryCount < TOOL_ENTRY_MAX) r.toolEntryCount++;
}

void MarkUsedCodes() {
  RunStatistics &r = gRunStatistics;
  int32_t d = gNcModalState.dNumber, h = gNcModalState.hNumber, t = gNcModalState.toolWord;
  if (d > 0 && d < USED_OFFSET_CODES) r.usedD[d] = 1;
  if (h > 0 && h < USED_OFFSET_CODES) r.usedH[h] = 1;
  if (t > 0 && t <= gMaxMagazine && gToolFlags) gToolFlags[t] = 1;
}

void CountFeedExtremes(double feed) {
  RunStatistics &r = gRunStatistics;
  if (!(feed > 0)) return;
  if (feed > r.maxFeed) r.maxFeed = feed;
  if (feed < gRapidFeedThreshold && feed > r.maxCutFeed) r.maxCutFeed = feed;
  if (feed < r.minFeed) r.minFeed = feed;
}

void MergeFeedMove(double L, const double startDir[3], const double endDir[3]) {
  memcpy(gLastStartDir, startDir, sizeof gLastStartDir);
  memcpy(gLastEndDir, endDir, sizeof gLastEndDir);
  if (L > 0) MergeMoveIntoSegment(L, startDir, endDir);
}

void CountRapid(const double d[3], double L) {
  RunStatistics &r = gRunStatistics;
  FlushSegmentTotals();
  if (L == 0) return;
  r.length1 += L;
  r.lengthR += L;
  int axis = std::fabs(d[0]) >= std::fabs(d[1]) && std::fabs(d[0]) >= std::fabs(d[2]) ? 0
             : std::fabs(d[1]) >= std::fabs(d[2])                                      ? 1
                                                                                       : 2;
  double t = ComputeMoveTimeTrapezoid(std::fabs(d[axis]), 0, gRapidRate[axis] / 60, 0, gRapidAccel[axis]);
  r.time1 += t;
  r.timeR += t;
  r.toolTime[r.toolEntryCount] += t;
  r.toolLength[r.toolEntryCount] += L;
}

// Lines of the dwelling cycles spend the cycle's dwell at the bottom.
void CountCycleDwell() {
  int32_t c = gNcModalState.cycleCode;
  if (c != 76 && c != 82 && c != 88 && c != 89) return;
  if (!(gCurrentMove.machineEnd[2] < gCurrentMove.machineStart[2])) return;
  RunStatistics &r = gRunStatistics;
  r.time2 += gNcModalState.dwell;
  r.timeF += gNcModalState.dwell;
  r.toolTime[r.toolEntryCount] += gNcModalState.dwell;
}

}  // namespace

void ResetRunStatistics() {
  RunStatistics &r = gRunStatistics;
  memset(&r, 0, sizeof r);
  ResetExtents();
  r.maxFeed = r.maxCutFeed = r.maxSpindle = -kExtentStart;
  r.minFeed = kExtentStart;
  if (gToolFlags) memset(gToolFlags, 0, (size_t)gMaxMagazine + 1);
  r.toolEntryCount = 1;
  r.toolNumber[1] = gCurrentToolNo;
  ResetSegmentAccumulator();
  memset(gLastStartDir, 0, sizeof gLastStartDir);
  memset(gLastEndDir, 0, sizeof gLastEndDir);
}

void CountDataCheckToolChange() {
  NcModalState &m = gNcModalState;
  if (m.selectedTool == 0) return;
  int changed = 0;
  const int m06 = BlockHasMCode(6);
  if (gAtcType == ATC_TYPE_WAIT2 && m06 && m.toolWord != 0) {
    if (IsToolDefined(m.toolWord)) {
      ChangeTool(gInitialToolNo);
      gInitialToolNo = m.toolWord;
      changed = 1;
    }
  } else if (gAtcType == ATC_TYPE_DIRECT || m06 || gReadPluginIndex >= 0) {
    if (IsToolDefined(m.selectedTool)) {
      ChangeTool(m.selectedTool);
      changed = 1;
    }
    m.selectedTool = 0;
  } else if (IsToolDefined(m.selectedTool) && m.selectedTool != gInitialToolNo) {
    gInitialToolNo = m.selectedTool;
  }
  if (changed) gRunStatistics.toolNumber[gRunStatistics.toolEntryCount] = gCurrentToolNo;
}

void CountDataCheckMove() {
  RunStatistics &r = gRunStatistics;
  CurrentMove &mv = gCurrentMove;
  if (gDwellBlock) {
    FlushSegmentTotals();
    double t = gNcModalState.dwell;
    if (mv.motion == 0) {
      r.time1 += t;
      r.timeR += t;
    } else {
      r.time2 += t;
      r.timeF += t;
    }
    r.toolTime[r.toolEntryCount] += t;
    return;
  }
  MarkUsedCodes();
  double d[3];
  SubVec3(mv.machineEnd, mv.machineStart, d);
  double L = LengthVec3(d);
  const double zero[3] = {0, 0, 0};
  // A rigid tap feeds at pitch times speed: its extremes and its cutting.
  const double feed = EffectiveMoveFeed();
  int cutting = mv.motion > 0 && feed < gRapidFeedThreshold;
  switch (mv.motion) {
    case 0:
      CountRapid(d, L);
      if (L == 0) return;
      AddExtentPoint(mv.machineEnd, 0);
      return;
    case 1:
      CountFeedExtremes(feed);
      if (!(L > 0)) return;
      MergeFeedMove(L, d, d);
      CountCycleDwell();
      AddExtentPoint(mv.machineEnd, cutting);
      return;
    case 2:
    case 3: {
      CountFeedExtremes(feed);
      int a1, a2, n;
      PlaneAxes(&a1, &a2, &n);
      // Under a rotation the arc is cut in its rotated plane (it may tilt
      // out of the machine plane): measured and boxed there.
      const int tilted = gRotationState == 2;
      const double travel = tilted ? ArcNormalTravel(mv) : d[n];
      L = std::sqrt(travel * travel + mv.length * mv.length);
      if (L > 0.0001)
        MergeFeedMove(L, zero, zero);
      else if (L > 0)
        MergeMoveIntoSegment(L, gLastStartDir, gLastEndDir);
      if (!(L > 0)) return;
      double lo[3], hi[3];
      if (tilted)
        ComputeTiltedArcExtent(mv.motion, mv.machineStart, mv.machineEnd, mv.machineCentre, mv.startDir, mv.arcPerpDir,
                               mv.arcNormal, mv.startRadius, mv.endRadius, mv.sweep, travel, lo, hi);
      else
        ComputeSpiralArcExtent(a1, a2, n, mv.motion, mv.machineStart, mv.machineEnd, mv.machineCentre, mv.startRadius,
                               mv.endRadius, mv.sweep, lo, hi);
      AddExtentPoint(lo, cutting);
      AddExtentPoint(hi, cutting);
      return;
    }
    case MOTION_NURBS: {
      CountFeedExtremes(feed);
      L = MeasureNurbsCurve();
      MergeFeedMove(L, zero, zero);
      const NurbsCurve &c = gNurbsCurve;
      if (!gNurbsBuffersAllocated) return;
      const double lengthOffset = gNcModalState.lengthDir != 0 ? gNcModalState.lengthOffset : 0.0;
      for (int32_t i = 0; i < c.controlCount; i++) {
        const double p[3] = {c.x[i], c.y[i], c.z[i] + lengthOffset};
        AddExtentPoint(p, cutting);
      }
      return;
    }
    default:
      return;
  }
}

void RunDataCheckScan(WindowHandle) {
  RunStatistics &r = gRunStatistics;
  gDataCheckRunning = 1;
  gDataCheckMode = 1;
  if (gSubProgramsInFile) PrescanNcFile();
  int32_t savedTool = gCurrentToolNo, savedWaiting = gInitialToolNo;
  if (gProgressBar) OpenProgressForRun(gMainWindow, gNcFilePath, "データチェック", "Check Data");
  ResetRunStatistics();
  ResetNcState();
  if (gReadPluginIndex >= 0) {
    DefineToolFromPathReader();
  } else {
    // By its bytes, as the run reads it: a text-mode read ends at a 1A byte
    // and the figures would be those of a shorter program than the cut.
    gNcFile = OpenStream(gNcFilePath, "rb");
    SetNcDirFromPath(gNcFilePath);
    // Gone since its selection (deleted, renamed, its drive away): no
    // figures of an empty program.
    if (!gNcFile) gNcErrorCode = NC_ERROR_NC_FILE;
  }

  while (gProgramEndState < 2 && gNcErrorCode <= 0) {
    NextMove();
    if (gNcErrorCode > 0) break;
    if (gSpindleSpeed > r.maxSpindle) r.maxSpindle = gSpindleSpeed;
    if (gProgramEndState >= 2 && !gTargetGiven) break;  // the end gave no move
    if (!gStartCodeSeen || gStartCodeBlock) continue;
    CountDataCheckToolChange();
    // The look-ahead's step to a block moves nothing: its words and its
    // dwell are all that count.
    if (HasPendingCompSegmentsAtEnd()) {
      if (gDwellBlock) CountDataCheckMove();
      continue;
    }
    if (gCode == 92 || gCode == 68) continue;
    if (gRotationState == 2) {
      int straight = gCurrentMove.motion == 0 || gCurrentMove.motion == 1;
      if ((straight && !gAxisWordInBlock) ||
          ((gCurrentMove.motion == 2 || gCurrentMove.motion == 3) && gCurrentMove.length == 0))
        continue;
    }
    if (gLengthOffsetPending == 1) continue;
    if (gLengthOffsetPending == 2) gLengthOffsetPending = 0;
    AdvanceBlockPosition();
    // The curve is measured where the move places it.
    if (gCurrentMove.motion == MOTION_NURBS) TransformPointList();
    if (gProgressBar) {
      if (gSubLevel == 0)
        UpdateProgressForRun(0);
      else if (gSubLevel == 1)
        UpdateSubProgramProgress(0);
    }
    memcpy(gControlPoint, gCurrentMove.machineEnd, sizeof gControlPoint);
    if (gNcErrorCode > 0) break;
    CountDataCheckMove();
  }

  SettleMissingStartCode();
  int32_t endLevel = gSubLevel;
  LeaveSubProgramLevels();
  if (!CloseReadPluginInput() && gNcFile) fclose(gNcFile);
  gNcFile = nullptr;
  if (!gTempTool) {
    gCurrentToolNo = savedTool;
    SelectTool(savedTool, 0, gWorkPitch);
    gInitialToolNo = savedWaiting;
  }
  FlushSegmentTotals();
  if (gNurbsBuffersAllocated) FreeNurbsBuffers();
  r.lineCount = gNcLineCounter;
  if (gProgressBar) {
    if (endLevel > 0) UpdateSubProgramProgress(0);
    CloseProgressForRun();
  }
  CloseAlarmFile();
  gDataCheckRunning = 0;
  gDataCheckMode = 0;
}

void ResetDataCheckState() {
  gDataCheckMode = 0;
  gDataCheckRunning = 0;
  ResetRunStatistics();
}
