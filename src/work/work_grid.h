// The work model: a height field of nx x ny nodes spaced by the work pitch,
// with an attribute byte and optionally the NC line that last cut each node.
// This file owns the grid's globals and its memory (allocation with reuse,
// release, the named shared layers) and the small whole-grid operations.
// Snapshot, undo, thinning and the automatic pitch are in snapshot.h; the
// screen projection of a node is in projection.h.
//
// Only the window thread allocates, releases or resizes the grid; cutting
// workers write the nodes of their own rows.
#ifndef PAXLOM_WORK_WORK_GRID_H
#define PAXLOM_WORK_WORK_GRID_H

#include <cstddef>
#include <cstdint>

enum WORK_STATE : int32_t {
  WORK_STATE_EMPTY = 0,     // no heights
  WORK_STATE_UNIFORM = 1,   // plain block, every height = top
  WORK_STATE_MODIFIED = 2,  // cut, edited, loaded or shared
};

// CellAttribute: one byte per node.
enum CELL_ATTR : uint8_t {
  CELL_ATTR_PENKI = 0x01,     // mark: interference, comparison or paint
  CELL_ATTR_PEN_MASK = 0x0E,  // pen code (pen x 2)
  CELL_ATTR_CUT_MASK = 0x30,
  CELL_ATTR_UP_CUT = 0x10,        // node left of the motion
  CELL_ATTR_DOWN_CUT = 0x20,      // node right of the motion
  CELL_ATTR_VERTICAL_CUT = 0x30,  // no XY motion
};

// The most nodes a grid may have (a DMF load has the same cap): every
// layer's byte count then fits the 32-bit program's sizes.
enum : int32_t { WORK_GRID_MAX_CELLS = 0x1FFFFFFF };

// No three-axis machine holds a work farther than this from its zero (mm),
// and the searches for a work's highest point start at -999999: a model,
// block or height beyond it is broken data, refused where it is read (a
// run through a work 10^30 mm tall would step for ever).
const double kWorkCoordinateMax = 999999.0;
// 1 when v is a number within +-kWorkCoordinateMax.
int IsWorkCoordinateSound(double v);
// 1 when every one of the count heights is sound: a height that is no number
// (or an integer height whose unit carries it past float), or one beyond any
// machine, marks a damaged file or a plug-in's broken grid.
int AllSoundHeights(const float *values, size_t count);

// Line numbers for a plug-in entry, which the interface lets write (or
// read) one per node: the work's layer when it has one, else zeroed memory
// of the given count that lives as long as this. Get gives null only when
// that memory ran out.
class PluginLineNumbers {
 public:
  PluginLineNumbers() = default;
  PluginLineNumbers(const PluginLineNumbers &) = delete;
  PluginLineNumbers &operator=(const PluginLineNumbers &) = delete;
  ~PluginLineNumbers();
  int32_t *Get(int32_t *layer, size_t count);

 private:
  int32_t *scratch_ = nullptr;
};

// A screen point laid out like the Win32 POINT.
struct ScreenPoint {
  int32_t x, y;
};

// WorkGrid
extern int32_t gGridCountX, gGridCountY;  // nx (row stride), ny
extern int32_t gGridLastX, gGridLastY;    // nx - 1, ny - 1
extern int32_t gGridCellCount;            // nx * ny
extern double gWorkPitch;
extern double gCellArea;
extern double gWorkOriginX, gWorkOriginY;  // machine XY of node (0, 0)
extern double gWorkBaseZ;
extern double gWorkMaxX, gWorkMaxY;
extern double gWorkTopZ;
extern double gWorkBottomZ;
extern double gWorkBoxMin[3], gWorkBoxMax[3];
extern float *gHeightsA, *gHeightsB, *gHeights;
extern uint8_t *gCellAttrsA, *gCellAttrsB, *gCellAttrs;
extern int32_t *gCellLineNumbers;  // null without the line-number layer
extern float *gBasicHeights;       // -100000 or below: no data
extern float *gMergeHeights;
extern int16_t *gScreenXY;  // cellCount screen x, then cellCount screen y
extern double *gCellCoord;  // i * pitch for i < max(nx, ny)
extern int32_t gWorkState;  // WORK_STATE
extern int32_t gGridAllocated;
extern int32_t gGridAllocX, gGridAllocY;
extern int32_t gCellMarkState;  // 0 none, 1 all painted, 2 some marked

// Stop point of the next run, picked on the view, read by the kernels.
extern int32_t gWatchedCellIndex;    // cell count + 1: none
extern float gWatchedCellHeight;     // its height when it was picked
extern int32_t gWatchedSurfaceOnly;  // 1: only a cut at that height counts
extern int32_t gWatchedCellCut;      // a cut reached the watched cell

// Scratch buffers sized with the grid.
extern int32_t *gIntRowBuffer;           // nx
extern ScreenPoint *gFrontWallPoints;    // nx + 2
extern ScreenPoint *gSideWallPoints;     // ny + 2
extern ScreenPoint *gPolyPoints;         // max(300, nx, ny) + 3

// Nodes along one side of a block: trunc(extent / pitch + 1.5), at least 2.
// Held at 2^31 (also for a pitch that is not above 0 or not a number), so a
// side too long for any grid still multiplies without overflow.
int64_t CountGridNodes(double extent, double pitch);
// Most nodes along one side of a grid: the view counts its display nodes in
// 16 bits. Definitions and loads refuse a wider grid before they change
// anything.
enum : int32_t { GRID_SIDE_MAX = 32767 };
// 1 when neither side count is above GRID_SIDE_MAX (and both are numbers).
int IsGridSideAllowed(double nx, double ny);

// Allocates what the current nx, ny need, keeping buffers that are still big
// enough. 1 done, 0 when memory or a shared layer failed or the grid has
// more than WORK_GRID_MAX_CELLS nodes (everything is then released). The
// caller sets gGridAllocated after success.
int AllocateWorkGridLayers(int fillCoords);
void FreeWorkGridLayers();
// Releases only the buffers the current nx, ny have outgrown.
void FreeOutgrownGridLayers();

int EnsureBasicModelGrid();
void FreeBasicModelGrid();
// Takes over a malloc'ed buffer of gGridCellCount heights as the basic
// model, releasing the one held before.
void AdoptBasicModelGrid(float *heights);
// The basic model and the stop point are held per node: after an edit or an
// undo that moved the nodes both are let go (the model is read again onto the
// new nodes by whoever needs it, the stop point is picked again).
void ReleaseNodeBoundState();

void ClearAttributeLayers();
void ClearLineNumberLayer();
void ResetHeightMap();
void ClampHeightsToBottom();
unsigned EstimateWorkMemoryBytes();

// Back to the values before any model; releases every buffer.
void ResetWorkGridState();

#endif
