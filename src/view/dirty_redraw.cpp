// The walk of the dirty-region redraw. It visits the quads of the drawing
// range in the order of the full render and redraws every quad with a corner
// on each side of the region's edges, so the picture inside the region is the
// one a full render gives. To keep the cost of a cutting step independent of
// the grid size, the display quads are grouped into square blocks whose
// screen boxes are kept: a block whose box misses the region cannot hold a
// quad that draws into it and is stepped over as a whole, in walk order.
// Inside a block that meets the region, the kept boxes of the segments of
// each quad row (or column, when columns are walked outer) of the block
// narrow the walk to the pieces of the rows the region crosses.
//
// Why the boxes stay right: a changed display node widens the DirtyRect by
// its old and its new screen position, so the block of every changed node
// has a kept box that meets the grown rectangle; within those blocks, the
// node rows (columns) whose kept boxes meet it are measured again from the
// screen planes here, by the same argument. Whole-grid projections call
// InvalidateDirtyWalkBoxes.
#include "view/dirty_redraw.h"

#include <cmath>
#include <vector>

#include "app/pending_settings.h"
#include "view/info_panel.h"
#include "view/quad_color.h"
#include "view/tool_outline.h"
#include "work/work_grid.h"

int32_t gDirtyMinX = 9999, gDirtyMaxX = -9999, gDirtyMinY = 9999, gDirtyMaxY = -9999;

namespace {

// A block's lines and strips are cut into segments of WALK_SEGMENT_QUADS
// quads along the walk, so that the walk enters only the segments the
// region meets.
enum : int32_t { WALK_BLOCK_QUADS = 16, WALK_SEGMENT_QUADS = 4, WALK_SEGMENTS = WALK_BLOCK_QUADS / WALK_SEGMENT_QUADS };

struct BlockBox {
  int16_t minX, maxX, minY, maxY;
};

// Kept screen boxes of the quad blocks and what they were measured for.
// The walk goes along quad rows, or along quad columns when columns are
// walked outer; a "line" is a display node row (column) across one block and
// a "strip" the quad row (column) between two neighbouring lines.
struct WalkBoxes {
  std::vector<BlockBox> boxes;
  // WALK_BLOCK_QUADS + 1 lines of WALK_SEGMENTS segment boxes per block, so
  // that a change re-measures only the segments it may have moved.
  std::vector<BlockBox> lines;
  // WALK_SEGMENTS boxes per strip of each block ([quad row][block column],
  // or [quad column][block row] when columns are walked outer).
  std::vector<BlockBox> strips;
  std::vector<uint8_t> active;
  std::vector<uint8_t> remeasured;  // the box was measured again by this redraw
  std::vector<uint8_t> rowAny, colAny;  // some block of the block row / column is active
  // Union of the boxes of each block row, so that the rows far from the
  // region are passed over whole; rowHit: the row met the last grown
  // rectangle (its flags may be set).
  std::vector<BlockBox> rowBoxes;
  std::vector<uint8_t> rowHit;
  std::vector<int32_t> list;  // the walk's listed blocks
  int32_t blockCols = 0, blockRows = 0;
  const int16_t *planes = nullptr;
  int32_t nx = 0, ny = 0, step = 0, quadCols = 0, quadRows = 0;
  int colsOuter = 0;
  int valid = 0;
};
WalkBoxes gWalkBoxes;

inline int Overlaps(const BlockBox &b, const ScreenRect &r) {
  return b.maxX >= r.left && b.minX <= r.right && b.maxY >= r.top && b.minY <= r.bottom;
}

inline void Widen(BlockBox &b, int16_t x, int16_t y) {
  if (x < b.minX) b.minX = x;
  if (x > b.maxX) b.maxX = x;
  if (y < b.minY) b.minY = y;
  if (y > b.maxY) b.maxY = y;
}

inline void Join(BlockBox &b, const BlockBox &o) {
  b.minX = std::min(b.minX, o.minX);
  b.maxX = std::max(b.maxX, o.maxX);
  b.minY = std::min(b.minY, o.minY);
  b.maxY = std::max(b.maxY, o.maxY);
}

// Display node ranges of a block: quads i0..i1-1 by j0..j1-1.
struct BlockSpan {
  int32_t i0, i1, j0, j1;
};

inline BlockSpan SpanOf(int32_t bc, int32_t br) {
  int32_t i0 = bc * WALK_BLOCK_QUADS, j0 = br * WALK_BLOCK_QUADS;
  return BlockSpan{i0, std::min<int32_t>(i0 + WALK_BLOCK_QUADS, gLastDisplayCol), j0,
                   std::min<int32_t>(j0 + WALK_BLOCK_QUADS, gLastDisplayRow)};
}

inline int32_t LineCount(const WalkBoxes &w, const BlockSpan &s) {
  return (w.colsOuter ? s.i1 - s.i0 : s.j1 - s.j0) + 1;
}

inline BlockBox *LinesOf(WalkBoxes &w, int32_t bc, int32_t br) {
  return &w.lines[((size_t)br * w.blockCols + bc) * (WALK_BLOCK_QUADS + 1) * WALK_SEGMENTS];
}

// Box of the display nodes of segment g of line l of the block (those of
// its quads, the far edge included); empty past the block's last quad.
BlockBox MeasureSegment(const WalkBoxes &w, const BlockSpan &s, int32_t l, int32_t g) {
  const int32_t nx = gGridCountX, step = gDrawBlockCells;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  BlockBox b{32767, -32768, 32767, -32768};
  const int32_t n0 = (w.colsOuter ? s.j0 : s.i0) + g * WALK_SEGMENT_QUADS, last = w.colsOuter ? s.j1 : s.i1;
  if (n0 >= last) return b;
  const int32_t n1 = std::min<int32_t>(n0 + WALK_SEGMENT_QUADS, last);
  if (w.colsOuter) {
    const int32_t col = DisplayNodeCell(s.i0 + l, gLastDisplayCol, step, gGridLastX);
    for (int32_t j = n0; j <= n1; j++) {
      int32_t k = DisplayNodeCell(j, gLastDisplayRow, step, gGridLastY) * nx + col;
      Widen(b, sx[k], sy[k]);
    }
  } else {
    const int32_t rowBase = DisplayNodeCell(s.j0 + l, gLastDisplayRow, step, gGridLastY) * nx;
    for (int32_t i = n0; i <= n1; i++) {
      int32_t k = rowBase + DisplayNodeCell(i, gLastDisplayCol, step, gGridLastX);
      Widen(b, sx[k], sy[k]);
    }
  }
  return b;
}

// The strips of the block that lie next to a line in the changed mask (bit
// l: line l), and the block's box from its line segments.
BlockBox JoinBlockLines(WalkBoxes &w, int32_t bc, int32_t br, const BlockSpan &s, uint32_t changed) {
  const BlockBox *lines = LinesOf(w, bc, br);
  const int32_t n = LineCount(w, s) - 1;
  const int32_t first = w.colsOuter ? s.i0 : s.j0, across = w.colsOuter ? br : bc;
  const int32_t stride = w.colsOuter ? w.blockRows : w.blockCols;
  for (int32_t l = 0; l < n; l++) {
    if (!(changed >> l & 3u)) continue;
    BlockBox *strip = &w.strips[((size_t)(first + l) * stride + across) * WALK_SEGMENTS];
    for (int32_t g = 0; g < WALK_SEGMENTS; g++) {
      strip[g] = lines[l * WALK_SEGMENTS + g];
      Join(strip[g], lines[(l + 1) * WALK_SEGMENTS + g]);
    }
  }
  BlockBox b{32767, -32768, 32767, -32768};
  for (int32_t k = 0; k < (n + 1) * WALK_SEGMENTS; k++) Join(b, lines[k]);
  return b;
}

BlockBox MeasureBlock(WalkBoxes &w, int32_t bc, int32_t br) {
  const BlockSpan s = SpanOf(bc, br);
  BlockBox *lines = LinesOf(w, bc, br);
  for (int32_t l = 0, n = LineCount(w, s); l < n; l++)
    for (int32_t g = 0; g < WALK_SEGMENTS; g++) lines[l * WALK_SEGMENTS + g] = MeasureSegment(w, s, l, g);
  return JoinBlockLines(w, bc, br, s, ~0u);
}

// Measures again the line segments of a block that may have moved: a moved
// node's old position lies in the grown rectangle, and so do the kept boxes
// of its segments.
BlockBox RemeasureBlock(WalkBoxes &w, int32_t bc, int32_t br, const ScreenRect &grown) {
  const BlockSpan s = SpanOf(bc, br);
  BlockBox *lines = LinesOf(w, bc, br);
  uint32_t changed = 0;
  for (int32_t l = 0, n = LineCount(w, s); l < n; l++)
    for (int32_t g = 0; g < WALK_SEGMENTS; g++) {
      BlockBox &seg = lines[l * WALK_SEGMENTS + g];
      if (!Overlaps(seg, grown)) continue;
      seg = MeasureSegment(w, s, l, g);
      changed |= 1u << l;
    }
  return changed ? JoinBlockLines(w, bc, br, s, changed) : w.boxes[(size_t)br * w.blockCols + bc];
}

void JoinBlockRow(WalkBoxes &w, int32_t br) {
  const BlockBox *row = &w.boxes[(size_t)br * w.blockCols];
  BlockBox b = row[0];
  for (int32_t bc = 1; bc < w.blockCols; bc++) Join(b, row[bc]);
  w.rowBoxes[br] = b;
}

void EnsureWalkBoxes(int colsOuter) {
  WalkBoxes &w = gWalkBoxes;
  int32_t quadCols = gLastQuadCol + 1, quadRows = gLastQuadRow + 1;
  if (w.valid && w.planes == gScreenXY && w.nx == gGridCountX && w.ny == gGridCountY && w.step == gDrawBlockCells &&
      w.quadCols == quadCols && w.quadRows == quadRows && w.colsOuter == colsOuter)
    return;
  w.planes = gScreenXY;
  w.nx = gGridCountX;
  w.ny = gGridCountY;
  w.step = gDrawBlockCells;
  w.quadCols = quadCols;
  w.quadRows = quadRows;
  w.colsOuter = colsOuter;
  w.blockCols = (quadCols + WALK_BLOCK_QUADS - 1) / WALK_BLOCK_QUADS;
  w.blockRows = (quadRows + WALK_BLOCK_QUADS - 1) / WALK_BLOCK_QUADS;
  w.boxes.resize((size_t)w.blockCols * w.blockRows);
  w.lines.resize(w.boxes.size() * (WALK_BLOCK_QUADS + 1) * WALK_SEGMENTS);
  w.strips.resize((colsOuter ? (size_t)quadCols * w.blockRows : (size_t)quadRows * w.blockCols) * WALK_SEGMENTS);
  w.active.assign(w.boxes.size(), 0);
  w.remeasured.assign(w.boxes.size(), 0);
  w.rowAny.assign(w.blockRows, 0);
  w.rowBoxes.resize(w.blockRows);
  w.rowHit.assign(w.blockRows, 0);
  w.list.resize(std::max(w.blockRows, w.blockCols));
  w.colAny.assign(w.blockCols, 0);
  for (int32_t br = 0; br < w.blockRows; br++) {
    for (int32_t bc = 0; bc < w.blockCols; bc++) w.boxes[(size_t)br * w.blockCols + bc] = MeasureBlock(w, bc, br);
    JoinBlockRow(w, br);
  }
  w.valid = 1;
}

// Marks the blocks that may draw into the region; re-measures the boxes that
// may have moved (those meeting the unclamped grown rectangle).
void MarkActiveBlocks(const ScreenRect &grown, const ScreenRect &region) {
  WalkBoxes &w = gWalkBoxes;
  std::fill(w.rowAny.begin(), w.rowAny.end(), 0);
  std::fill(w.colAny.begin(), w.colAny.end(), 0);
  for (int32_t br = 0; br < w.blockRows; br++) {
    const size_t k0 = (size_t)br * w.blockCols;
    if (!Overlaps(w.rowBoxes[br], grown)) {
      // No block of the row meets the grown rectangle (nor the region
      // inside it): clear what the last hit left.
      if (w.rowHit[br]) {
        std::fill(w.remeasured.begin() + k0, w.remeasured.begin() + k0 + w.blockCols, 0);
        std::fill(w.active.begin() + k0, w.active.begin() + k0 + w.blockCols, 0);
        w.rowHit[br] = 0;
      }
      continue;
    }
    w.rowHit[br] = 1;
    int any = 0;
    for (int32_t bc = 0; bc < w.blockCols; bc++) {
      size_t k = k0 + bc;
      w.remeasured[k] = Overlaps(w.boxes[k], grown);
      if (w.remeasured[k]) {
        w.boxes[k] = RemeasureBlock(w, bc, br, grown);
        any = 1;
      }
      w.active[k] = Overlaps(w.boxes[k], region);
      w.rowAny[br] |= w.active[k];
      w.colAny[bc] |= w.active[k];
    }
    if (any) JoinBlockRow(w, br);
  }
}

// The blocks along one block row (column) that the walk enters, in walk
// order from first to last.
inline int32_t ListBlocks(int32_t first, int32_t last, const uint8_t *active, int32_t stride, int32_t *out) {
  int32_t b0 = first / WALK_BLOCK_QUADS, b1 = last / WALK_BLOCK_QUADS, dir = b1 >= b0 ? 1 : -1, n = 0;
  for (int32_t b = b0;; b += dir) {
    if (active[(size_t)b * stride]) out[n++] = b;
    if (b == b1) break;
  }
  return n;
}

// Visits first..last inclusive whichever way they lie, only the indices of
// the listed blocks' segments whose strip boxes (segs, WALK_SEGMENTS per
// block) meet the region.
template <typename F>
inline void WalkBlocks(int32_t first, int32_t last, const int32_t *blocks, int32_t count, const BlockBox *segs,
                       const ScreenRect &r, F f) {
  const int32_t lo = std::min(first, last), hi = std::max(first, last);
  const int up = last >= first;
  for (int32_t n = 0; n < count; n++) {
    const int32_t b = blocks[n];
    const BlockBox *bs = segs + (size_t)b * WALK_SEGMENTS;
    for (int32_t t = 0; t < WALK_SEGMENTS; t++) {
      const int32_t g = up ? t : WALK_SEGMENTS - 1 - t;
      if (!Overlaps(bs[g], r)) continue;
      const int32_t s0 = b * WALK_BLOCK_QUADS + g * WALK_SEGMENT_QUADS;
      const int32_t a = std::max(lo, s0), e = std::min(hi, s0 + WALK_SEGMENT_QUADS - 1);
      if (up)
        for (int32_t j = a; j <= e; j++) f(j);
      else
        for (int32_t j = e; j >= a; j--) f(j);
    }
  }
}

// Visits first..last inclusive whichever way they lie, passing over whole
// the blocks whose flag in any is clear.
template <typename F>
inline void WalkOuter(int32_t first, int32_t last, const uint8_t *any, F f) {
  const int32_t dir = last >= first ? 1 : -1;
  for (int32_t i = first;;) {
    const int32_t b0 = i / WALK_BLOCK_QUADS * WALK_BLOCK_QUADS;
    const int32_t edge = dir > 0 ? std::min(last, b0 + WALK_BLOCK_QUADS - 1) : std::max(last, b0);
    if (any[i / WALK_BLOCK_QUADS])
      for (int32_t j = i;; j += dir) {
        f(j);
        if (j == edge) break;
      }
    if (edge == last) break;
    i = edge + dir;
  }
}

inline int WallShade(float nx, float ny) {
  float n[3] = {nx, ny, 0.0f};
  int shade;
  ComputeShade(n, &shade);
  return shade;
}

inline ScreenPoint Node(int32_t k) { return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]}; }

}  // namespace

void RedrawCellBlock(DrawSurface hdc, int col, int nextCol, int colCells, int row, int nextRow, int rowCells) {
  if (gBatchMode) return;
  int brush[2] = {0, 0};
  float facing1 = 0, facing2 = 0;
  ComputeCellColour(col, nextCol, colCells, row, nextRow, rowCells, brush, &facing1, &facing2);
  const int32_t nx = gGridCountX;
  ScreenPoint p00 = Node(row * nx + col), p10 = Node(row * nx + nextCol);
  ScreenPoint p01 = Node(nextRow * nx + col), p11 = Node(nextRow * nx + nextCol);
  if (brush[0] == brush[1] && facing1 > 0 && facing2 > 0) {
    ScreenPoint quad[4] = {p00, p10, p11, p01};
    FillSurfacePolygon(hdc, brush[0], quad, 4);
    return;
  }
  ScreenPoint t1[3] = {p00, p10, p01}, t2[3] = {p11, p01, p10};
  int octant = gViewOctant;
  int triangle1First = octant <= 4 || octant == 11;
  if (triangle1First) {
    if (facing1 > 0) FillSurfacePolygon(hdc, brush[0], t1, 3);
    if (facing2 > 0) FillSurfacePolygon(hdc, brush[1], t2, 3);
  } else {
    if (facing2 > 0) FillSurfacePolygon(hdc, brush[1], t2, 3);
    if (facing1 > 0) FillSurfacePolygon(hdc, brush[0], t1, 3);
  }
}

void RedrawDirtyRegion(DrawSurface hdc, int mergeIntoToolBox) {
  if (gBatchMode || gDirtyMinX > gDirtyMaxX || gDirtyMinY > gDirtyMaxY) return;
  if (!gScreenXY || !gHeights || gGridCountX < 2 || gGridCountY < 2 || gDisplayCols < 2 || gDisplayRows < 2) return;
  const double pitchPixels = gViewScale * gWorkPitch;
  int32_t m = std::max<int32_t>(1, (int32_t)std::trunc(pitchPixels));
  const ScreenRect view = gViewRect;
  ScreenRect grown{gDirtyMinX - m, gDirtyMinY - m, gDirtyMaxX + m, gDirtyMaxY + m};
  ScreenRect r{std::max(view.left, grown.left), std::max(view.top, grown.top), std::min(view.right, grown.right),
               std::min(view.bottom, grown.bottom)};
  BeginDirtyClip(hdc, r);

  const int32_t nx = gGridCountX, step = gDrawBlockCells, octant = gViewOctant;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  const int colsOuter = (octant >= 2 && octant <= 4) || (octant >= 8 && octant <= 10);
  EnsureWalkBoxes(colsOuter);
  MarkActiveBlocks(grown, r);
  const int sideWall = octant != 0 && octant != 6, frontWall = octant != 3 && octant != 9;
  auto visit = [&](int32_t dc, int32_t dr) {
    int32_t col = dc * step, row = dr * step;
    int32_t w = dc == gLastQuadCol ? gLastColCells : step;
    int32_t h = dr == gLastQuadRow ? gLastRowCells : step;
    int32_t k00 = row * nx + col, k10 = k00 + w, k01 = k00 + h * nx, k11 = k01 + w;
    int32_t x0 = sx[k00], x1 = sx[k10], x2 = sx[k01], x3 = sx[k11];
    int32_t y0 = sy[k00], y1 = sy[k10], y2 = sy[k01], y3 = sy[k11];
    if (std::max(std::max(x0, x1), std::max(x2, x3)) < r.left) return;
    if (std::min(std::min(x0, x1), std::min(x2, x3)) > r.right) return;
    if (std::max(std::max(y0, y1), std::max(y2, y3)) < r.top) return;
    if (std::min(std::min(y0, y1), std::min(y2, y3)) > r.bottom) return;
    RedrawCellBlock(hdc, col, col + w, w, row, row + h, h);
  };
  const WalkBoxes &wb = gWalkBoxes;
  const uint8_t *active = wb.active.data();
  const int32_t blockCols = wb.blockCols, blockRows = wb.blockRows;
  // Blocks listed once per block row (column); -1: not listed yet.
  int32_t listed = -1, count = 0;
  std::vector<int32_t> &blocks = gWalkBoxes.list;
  if (colsOuter) {
    WalkOuter(gDrawColFirst, gDrawColLast, wb.colAny.data(), [&](int32_t dc) {
      const int32_t bc = dc / WALK_BLOCK_QUADS;
      if (listed != bc) {
        count = ListBlocks(gDrawRowFirst, gDrawRowLast, active + bc, blockCols, blocks.data());
        listed = bc;
      }
      WalkBlocks(gDrawRowFirst, gDrawRowLast, blocks.data(), count, &wb.strips[(size_t)dc * blockRows * WALK_SEGMENTS],
                 r, [&](int32_t dr) { visit(dc, dr); });
    });
  } else {
    WalkOuter(gDrawRowFirst, gDrawRowLast, wb.rowAny.data(), [&](int32_t dr) {
      const int32_t br = dr / WALK_BLOCK_QUADS;
      if (listed != br) {
        count = ListBlocks(gDrawColFirst, gDrawColLast, active + (size_t)br * blockCols, 1, blocks.data());
        listed = br;
      }
      WalkBlocks(gDrawColFirst, gDrawColLast, blocks.data(), count, &wb.strips[(size_t)dr * blockCols * WALK_SEGMENTS],
                 r, [&](int32_t dc) { visit(dc, dr); });
    });
  }

  // Wall outlines from the screen planes, for the rows and columns the walk
  // covers next to each wall. Only a node of a block measured again can
  // have moved; the other points already hold their planes' values, so only
  // the spans of those blocks (shared edges included) are read again.
  auto inRange = [](int32_t i, int32_t a, int32_t b) { return a <= b ? a <= i && i <= b : b <= i && i <= a; };
  const std::vector<uint8_t> &moved = wb.remeasured;
  // Display node index j of a wall: quad j of the walk, or the far edge of
  // the last quad.
  auto refreshSpan = [&](int32_t first, int32_t lastQuad, int32_t lastNode, int32_t drawFirst, int32_t drawLast,
                         auto refresh) {
    int32_t end = std::min(first + WALK_BLOCK_QUADS, lastNode);
    for (int32_t j = first; j <= end; j++) {
      if (j <= lastQuad ? inRange(j, drawFirst, drawLast) : inRange(lastQuad, drawFirst, drawLast)) refresh(j);
    }
  };
  if (sideWall && inRange(gSideWallDisplayCol, gDrawColFirst, gDrawColLast)) {
    int32_t bc = std::min<int32_t>(gSideWallDisplayCol / WALK_BLOCK_QUADS, blockCols - 1);
    for (int32_t br = 0; br < blockRows; br++)
      if (moved[(size_t)br * blockCols + bc])
        refreshSpan(br * WALK_BLOCK_QUADS, gLastQuadRow, gLastDisplayRow, gDrawRowFirst, gDrawRowLast, [&](int32_t j) {
          gSideWallPoints[j] = Node(DisplayNodeCell(j, gLastDisplayRow, step, gGridLastY) * nx + gSideWallCellCol);
        });
  }
  if (frontWall && inRange(gFrontWallDisplayRow, gDrawRowFirst, gDrawRowLast)) {
    int32_t br = std::min<int32_t>(gFrontWallDisplayRow / WALK_BLOCK_QUADS, blockRows - 1);
    for (int32_t bc = 0; bc < blockCols; bc++)
      if (moved[(size_t)br * blockCols + bc])
        refreshSpan(bc * WALK_BLOCK_QUADS, gLastQuadCol, gLastDisplayCol, gDrawColFirst, gDrawColLast, [&](int32_t i) {
          gFrontWallPoints[i] = Node(gFrontWallCellRow * nx + DisplayNodeCell(i, gLastDisplayCol, step, gGridLastX));
        });
  }

  // The walk ends at the visible side: the last index it reaches picks the
  // wall's outward normal.
  if (sideWall)
    FillSurfacePolygon(hdc, WallShade(gDrawColLast == 0 ? -1.0f : 1.0f, 0), gSideWallPoints, gSideWallPointCount);
  if (frontWall)
    FillSurfacePolygon(hdc, WallShade(0, gDrawRowLast == 0 ? -1.0f : 1.0f), gFrontWallPoints, gFrontWallPointCount);
  EndDirtyClip(hdc);

  if (!IsOffscreenSurface(hdc)) return;
  if (!(gDirtyMaxX > view.left && gDirtyMinX < view.right)) return;
  if (!(gDirtyMaxY > gPanelRect.top && gDirtyMinY < gPanelRect.bottom)) return;
  int32_t m2 = (int32_t)std::trunc(pitchPixels + 0.5);
  ScreenRect copy{gDirtyMinX - m2, gDirtyMinY - m2, gDirtyMaxX + m2, gDirtyMaxY + m2};
  if (mergeIntoToolBox) {
    gToolBoxMinX = std::min(gToolBoxMinX, copy.left);
    gToolBoxMinY = std::min(gToolBoxMinY, copy.top);
    gToolBoxMaxX = std::max(gToolBoxMaxX, copy.right);
    gToolBoxMaxY = std::max(gToolBoxMaxY, copy.bottom);
    return;
  }
  copy.left = std::max(copy.left, view.left);
  copy.top = std::max(copy.top, view.top);
  copy.right = std::min(copy.right, view.right);
  copy.bottom = std::min(copy.bottom, view.bottom);
  if (copy.right > copy.left && copy.bottom > copy.top) CopySurfaceToWindow(hdc, copy);
}

void InvalidateDirtyWalkBoxes() { gWalkBoxes.valid = 0; }

void ResetDirtyRedrawState() {
  gDirtyMinX = gDirtyMinY = 9999;
  gDirtyMaxX = gDirtyMaxY = -9999;
  gWalkBoxes = WalkBoxes();
}
