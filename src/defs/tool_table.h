// The tool table: per-tool records of the machine's magazine, indexed by tool
// number (entry 0 holds no tool), sized by "MAX MAGAZINE". The tool table
// reader and the arbor file reader fill them; SelectTool copies one tool into
// the current tool.
#ifndef PAXLOM_DEFS_TOOL_TABLE_H
#define PAXLOM_DEFS_TOOL_TABLE_H

#include <cstdint>

enum ToolKind : int32_t {
  TOOL_KIND_GENERAL = 0,
  TOOL_KIND_BALL = 1,
  TOOL_KIND_FLAT = 2,
  TOOL_KIND_BULL = 3,
  TOOL_KIND_TAPER_BALL = 4,
  TOOL_KIND_VERTICAL = 5,
  TOOL_KIND_OVAL = 6,
  TOOL_KIND_7 = 7,  // made only by NC tool definitions and plug-ins
  TOOL_KIND_8 = 8,
  TOOL_KIND_RADIUS = 9,
  TOOL_KIND_KEGAKI = 99,
};

struct ToolRecord {
  int32_t defined;
  int32_t kind;  // ToolKind
  float diameter;
  float cornerRadius;  // negative: general cutter with its own corner-centre height
  float extraRadius;
  float cornerCentreRadius;
  float cornerCentreHeight;
  float bottomAngle;
  float tipDiameter;
  float sideAngle;
  float upperDiameter;
  float verticalValue;
  float extraValue1;
  float extraValue2;
  float cuttingLength;
  char *name;  // heap string owned by the record, or null
};

enum LengthKind : int32_t {
  LENGTH_KIND_NONE = 0,
  LENGTH_KIND_PLAIN = 1,
  LENGTH_KIND_NECK = 2,
  LENGTH_KIND_NECK_TAPER = 3,
  LENGTH_KIND_NECK_CUTTING = 12,
  LENGTH_KIND_NECK_TAPER_CUTTING = 13,
};

struct ToolLengthRecord {
  int32_t kind;  // LengthKind
  float length;
  float neckLength;
  float taperLength;
  float neckAngle;
  float taperAngle;
  float shankDiameter;
};

enum ArborKind : int32_t { ARBOR_KIND_ARBOR = 0, ARBOR_KIND_ARBOR2 = 1, ARBOR_KIND_ARBOR3 = 2 };

enum { ARBOR_MAX_STEPS = 10 };

struct ArborRecord {
  int32_t present;
  int32_t kind;  // ArborKind
  int32_t stepCount;  // 0..ARBOR_MAX_STEPS
  float diameters[ARBOR_MAX_STEPS + 1];
  float lengths[ARBOR_MAX_STEPS];
  int32_t stepCodes[ARBOR_MAX_STEPS];
};

enum LimitKind : int32_t {
  LIMIT_KIND_NONE = 0,
  LIMIT_KIND_LIMIT = 1,
  LIMIT_KIND_LIMITS = 2,
  LIMIT_KIND_LIMITP = 11,
  LIMIT_KIND_LIMITSP = 12,
};

struct ToolLimitRecord {
  int32_t kind;  // LimitKind
  float values[4];
};

enum OptFeedSlot { OPT_FEED_ANY = 0, OPT_FEED_VERTICAL = 1, OPT_FEED_UP = 2, OPT_FEED_DOWN = 3 };

enum { OPT_FEED_MAX_PAIRS = 19 };

struct OptFeedRecord {
  int32_t enabled[4];
  int32_t pairCount[4];  // 0..OPT_FEED_MAX_PAIRS
  float feeds[4][OPT_FEED_MAX_PAIRS + 1];
  float limits[4][OPT_FEED_MAX_PAIRS];
};

// Parallel arrays of gMaxMagazine + 1 entries.
extern int32_t gMaxMagazine;  // "MAX MAGAZINE", default 200
extern uint8_t *gToolFlags;
extern ToolRecord *gToolRecords;
extern ToolLengthRecord *gToolLengths;
extern ArborRecord *gToolArbors;
extern OptFeedRecord *gToolOptFeeds;
extern ToolLimitRecord *gToolLimits;
extern float *gToolShifts;
extern int32_t *gToolPens;

extern ArborRecord gDefaultArbor;  // the file header's arbor, copied to each tool
extern char gArborFileName[260];
extern int32_t gMaxToolUsed;  // largest tool number in the file, at least 11
extern int32_t gInitialToolNo;
extern int32_t gCurrentToolNo;
extern char gToolTablePath[260];
extern int64_t gToolTableTime;
extern int32_t gToolTableStatus;  // 1 read, -1 missing, 0 not yet
extern int64_t gArborFileTime;
extern int32_t gArborFileStatus;

// Allocates the eight arrays for gMaxMagazine + 1 entries (contents cleared:
// no tool defined). Frees any earlier allocation first. 1 done, 0 out of memory
// (the arrays are then null).
int AllocateToolTables();
// Releases the tool names and the arrays.
void FreeToolTables();
// 1 when n is a tool number the table can hold (1..gMaxMagazine) and the
// table is allocated.
int IsToolNumberInTable(int n);
// Back to the documented initial values (tables freed).
void ResetToolTableState();

#endif
