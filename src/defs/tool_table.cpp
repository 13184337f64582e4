// Allocation and release of the tool table arrays and the table's globals.
// Filling them is the tool table reader's job.
#include "defs/tool_table.h"

#include <cstdlib>
#include <cstring>

int32_t gMaxMagazine = 200;
uint8_t *gToolFlags = nullptr;
ToolRecord *gToolRecords = nullptr;
ToolLengthRecord *gToolLengths = nullptr;
ArborRecord *gToolArbors = nullptr;
OptFeedRecord *gToolOptFeeds = nullptr;
ToolLimitRecord *gToolLimits = nullptr;
float *gToolShifts = nullptr;
int32_t *gToolPens = nullptr;

ArborRecord gDefaultArbor;
char gArborFileName[260] = "";
int32_t gMaxToolUsed = 11;
int32_t gInitialToolNo = 1;
int32_t gCurrentToolNo = 1;
char gToolTablePath[260] = "";
int64_t gToolTableTime = 0;
int32_t gToolTableStatus = 0;
int64_t gArborFileTime = 0;
int32_t gArborFileStatus = 0;

// The size the arrays were allocated for, so that a later change of
// gMaxMagazine cannot make FreeToolTables walk past them.
static int32_t gAllocatedEntries = 0;

void FreeToolTables() {
  if (gToolRecords) {
    for (int i = 0; i < gAllocatedEntries; i++) free(gToolRecords[i].name);
  }
  free(gToolFlags);
  free(gToolRecords);
  free(gToolLengths);
  free(gToolArbors);
  free(gToolOptFeeds);
  free(gToolLimits);
  free(gToolShifts);
  free(gToolPens);
  gToolFlags = nullptr;
  gToolRecords = nullptr;
  gToolLengths = nullptr;
  gToolArbors = nullptr;
  gToolOptFeeds = nullptr;
  gToolLimits = nullptr;
  gToolShifts = nullptr;
  gToolPens = nullptr;
  gAllocatedEntries = 0;
}

int AllocateToolTables() {
  FreeToolTables();
  if (gMaxMagazine < 1) return 0;
  size_t n = (size_t)gMaxMagazine + 1;
  gToolFlags = (uint8_t *)calloc(n, sizeof *gToolFlags);
  gToolRecords = (ToolRecord *)calloc(n, sizeof *gToolRecords);
  gToolLengths = (ToolLengthRecord *)calloc(n, sizeof *gToolLengths);
  gToolArbors = (ArborRecord *)calloc(n, sizeof *gToolArbors);
  gToolOptFeeds = (OptFeedRecord *)calloc(n, sizeof *gToolOptFeeds);
  gToolLimits = (ToolLimitRecord *)calloc(n, sizeof *gToolLimits);
  gToolShifts = (float *)calloc(n, sizeof *gToolShifts);
  gToolPens = (int32_t *)calloc(n, sizeof *gToolPens);
  gAllocatedEntries = (int32_t)n;
  if (!gToolFlags || !gToolRecords || !gToolLengths || !gToolArbors || !gToolOptFeeds || !gToolLimits ||
      !gToolShifts || !gToolPens) {
    FreeToolTables();
    return 0;
  }
  return 1;
}

int IsToolNumberInTable(int n) { return gToolRecords && n >= 1 && n < gAllocatedEntries; }

void ResetToolTableState() {
  FreeToolTables();
  gMaxMagazine = 200;
  memset(&gDefaultArbor, 0, sizeof gDefaultArbor);
  gArborFileName[0] = 0;
  gMaxToolUsed = 11;
  gInitialToolNo = 1;
  gCurrentToolNo = 1;
  gToolTablePath[0] = 0;
  gToolTableTime = 0;
  gToolTableStatus = 0;
  gArborFileTime = 0;
  gArborFileStatus = 0;
}
