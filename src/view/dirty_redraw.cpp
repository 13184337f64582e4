// The walk of the dirty-region redraw. It visits the quads of the drawing
// range in the order of the full render and redraws every quad with a corner
// on each side of the region's edges, so the picture inside the region is the
// one a full render gives. To keep the cost of a cutting step independent of
// the grid size, screen boxes are kept for pieces of the display grid:
// square blocks of quads, and in each block the segments of its node lines
// (rows, or columns when columns are walked outer). The quads of a strip
// segment (between two neighbouring line segments) lie in the join of the
// two line boxes, so a strip whose join misses the region cannot draw into
// it.
//
// A run's steps change a few nodes near the tool, step after step, so the
// line and strip segments whose boxes meet a rectangle a margin wider than
// the grown DirtyRect (the neighbourhood) are listed once, the strips in walk
// order, and the following steps test only the listed ones for as long as
// their grown rectangle stays inside it.
//
// Why the boxes stay right: a changed display node widens the DirtyRect by
// its old and its new screen position, so the kept box of every line segment
// holding a changed node meets the grown rectangle and is measured again
// from the screen planes here. Such a segment met the neighbourhood when the
// lists were made, and so did the strips next to it; a segment or strip left
// out of the lists misses the neighbourhood and keeps its box until the lists
// are made again. Block boxes are joined again from their lines before the
// next listing. Whole-grid projections call InvalidateDirtyWalkBoxes.
#include "view/dirty_redraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "view/info_panel.h"
#include "view/quad_color.h"
#include "view/tool_outline.h"
#include "work/work_grid.h"

int32_t gDirtyMinX = 9999, gDirtyMaxX = -9999, gDirtyMinY = 9999, gDirtyMaxY = -9999;

namespace {

// A block's lines are cut into segments of WALK_SEGMENT_QUADS quads along
// the walk.
enum : int32_t { WALK_BLOCK_QUADS = 16, WALK_SEGMENT_QUADS = 4, WALK_SEGMENTS = WALK_BLOCK_QUADS / WALK_SEGMENT_QUADS };
// Pixels the neighbourhood reaches past the grown rectangle.
enum : int32_t { NEAR_MARGIN = 4 };

struct BlockBox {
  int16_t minX, maxX, minY, maxY;
};

// A listed line segment: its box in WalkBoxes::lines and where it lies.
struct NearLine {
  int32_t box;
  int16_t bc, br;
  int8_t l, g;
};

// A listed strip segment: quads first..first + WALK_SEGMENT_QUADS - 1 of
// strip `outer` (a quad row, or column when columns are walked outer); its
// box joins line boxes `box` and `box + WALK_SEGMENTS`.
struct NearStrip {
  int32_t box, outer, first;
};

// Kept screen boxes of the quad blocks and what they were measured for.
// A "line" is a display node row (column) across one block.
struct WalkBoxes {
  std::vector<BlockBox> boxes;
  // WALK_BLOCK_QUADS + 1 lines of WALK_SEGMENTS segment boxes per block.
  std::vector<BlockBox> lines;
  // Union of the boxes of each block row (column, when columns are walked
  // outer), so that those far from the neighbourhood are passed over whole.
  std::vector<BlockBox> outerBoxes;
  // Blocks with a line measured again since their box was joined.
  std::vector<uint8_t> stale, outerStale;
  std::vector<int32_t> staleBlocks;
  int32_t blockCols = 0, blockRows = 0;
  const int16_t *planes = nullptr;
  int32_t nx = 0, ny = 0, step = 0, quadCols = 0, quadRows = 0;
  int colsOuter = 0;
  int valid = 0;
  // The neighbourhood and its lists; nearUp: the walk's directions (bit 0
  // outer, bit 1 inner) the strips are ordered for.
  ScreenRect near{0, 0, -1, -1};
  int nearValid = 0, nearUp = 0;
  std::vector<NearLine> nearLines;
  std::vector<NearStrip> nearStrips;
  std::vector<int32_t> nearBlocks;
};
WalkBoxes gWalkBoxes;

// Brushes of recently drawn quads with the corners they were worked out
// from: a run redraws the quads near the tool step after step, most of them
// unchanged. An entry is used only for the same quad with the same corner
// heights and attributes (bit for bit) under the same colour state.
struct QuadColour {
  uint32_t epoch = 0;
  int32_t k00 = -1, w = 0, h = 0;
  float heights[4];
  uint8_t attrs[4];
  int32_t brush[2];
  float facing[2];
};
enum : int32_t { QUAD_COLOUR_SLOTS = 1024 };
struct QuadColours {
  CellColourState state{};
  uint32_t epoch = 0;  // entries of other epochs are dropped
  std::vector<QuadColour> slots;
};
QuadColours gQuadColours;

// Drops the kept colours when anything else ComputeCellColour reads changed.
void CheckQuadColourState() {
  CellColourState now;
  GetCellColourState(&now);
  QuadColours &c = gQuadColours;
  if (c.epoch != 0 && memcmp(&now, &c.state, sizeof now) == 0) return;
  memcpy(&c.state, &now, sizeof now);
  if (c.slots.empty() || ++c.epoch == 0) {
    c.slots.assign(QUAD_COLOUR_SLOTS, QuadColour());
    c.epoch = 1;
  }
}

inline int Overlaps(const BlockBox &b, const ScreenRect &r) {
  return b.maxX >= r.left && b.minX <= r.right && b.maxY >= r.top && b.minY <= r.bottom;
}

inline int Inside(const ScreenRect &a, const ScreenRect &b) {
  return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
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

inline int32_t LinesIndex(const WalkBoxes &w, int32_t bc, int32_t br) {
  return ((br * w.blockCols + bc) * (WALK_BLOCK_QUADS + 1)) * WALK_SEGMENTS;
}

// Display nodes of segment g of line l of the block: the line's index
// across the walk and the nodes n0..n1 along it (those of its quads, the far
// edge included); n0 > n1 past the block's last quad.
struct SegmentNodes {
  int32_t line, n0, n1;
};

inline SegmentNodes NodesOf(const WalkBoxes &w, const BlockSpan &s, int32_t l, int32_t g) {
  const int32_t n0 = (w.colsOuter ? s.j0 : s.i0) + g * WALK_SEGMENT_QUADS, last = w.colsOuter ? s.j1 : s.i1;
  return SegmentNodes{(w.colsOuter ? s.i0 : s.j0) + l, n0,
                      n0 >= last ? n0 - 1 : std::min(n0 + WALK_SEGMENT_QUADS, last)};
}

// Box of the display nodes of a segment; empty when it has none.
BlockBox MeasureSegment(const WalkBoxes &w, const SegmentNodes &n) {
  const int32_t nx = gGridCountX, step = gDrawBlockCells;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  BlockBox b{32767, -32768, 32767, -32768};
  if (w.colsOuter) {
    const int32_t col = DisplayNodeCell(n.line, gLastDisplayCol, step, gGridLastX);
    for (int32_t j = n.n0; j <= n.n1; j++) {
      int32_t k = DisplayNodeCell(j, gLastDisplayRow, step, gGridLastY) * nx + col;
      Widen(b, sx[k], sy[k]);
    }
  } else {
    const int32_t rowBase = DisplayNodeCell(n.line, gLastDisplayRow, step, gGridLastY) * nx;
    for (int32_t i = n.n0; i <= n.n1; i++) {
      int32_t k = rowBase + DisplayNodeCell(i, gLastDisplayCol, step, gGridLastX);
      Widen(b, sx[k], sy[k]);
    }
  }
  return b;
}

BlockBox JoinBlockLines(const WalkBoxes &w, int32_t bc, int32_t br) {
  const BlockBox *lines = &w.lines[LinesIndex(w, bc, br)];
  const int32_t n = LineCount(w, SpanOf(bc, br));
  BlockBox b{32767, -32768, 32767, -32768};
  for (int32_t k = 0; k < n * WALK_SEGMENTS; k++) Join(b, lines[k]);
  return b;
}

inline int32_t OuterOf(const WalkBoxes &w, int32_t block) {
  return w.colsOuter ? block % w.blockCols : block / w.blockCols;
}

void JoinOuterBox(WalkBoxes &w, int32_t ob) {
  BlockBox b{32767, -32768, 32767, -32768};
  if (w.colsOuter)
    for (int32_t br = 0; br < w.blockRows; br++) Join(b, w.boxes[(size_t)br * w.blockCols + ob]);
  else
    for (int32_t bc = 0; bc < w.blockCols; bc++) Join(b, w.boxes[(size_t)ob * w.blockCols + bc]);
  w.outerBoxes[ob] = b;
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
  w.outerBoxes.resize(colsOuter ? w.blockCols : w.blockRows);
  w.stale.assign(w.boxes.size(), 0);
  w.outerStale.assign(w.outerBoxes.size(), 0);
  w.staleBlocks.clear();
  for (int32_t br = 0; br < w.blockRows; br++) {
    for (int32_t bc = 0; bc < w.blockCols; bc++) {
      const BlockSpan s = SpanOf(bc, br);
      BlockBox *lines = &w.lines[LinesIndex(w, bc, br)];
      for (int32_t l = 0, n = LineCount(w, s); l < n; l++)
        for (int32_t g = 0; g < WALK_SEGMENTS; g++)
          lines[l * WALK_SEGMENTS + g] = MeasureSegment(w, NodesOf(w, s, l, g));
      w.boxes[(size_t)br * w.blockCols + bc] = JoinBlockLines(w, bc, br);
    }
  }
  for (int32_t ob = 0; ob < (int32_t)w.outerBoxes.size(); ob++) JoinOuterBox(w, ob);
  w.nearValid = 0;
  w.valid = 1;
}

// Joins the boxes of the blocks measured again since the last listing.
void JoinStaleBlocks(WalkBoxes &w) {
  for (int32_t k : w.staleBlocks) {
    w.boxes[k] = JoinBlockLines(w, k % w.blockCols, k / w.blockCols);
    w.stale[k] = 0;
  }
  for (int32_t k : w.staleBlocks) {
    const int32_t ob = OuterOf(w, k);
    if (!w.outerStale[ob]) continue;
    JoinOuterBox(w, ob);
    w.outerStale[ob] = 0;
  }
  w.staleBlocks.clear();
}

// Lists the line and strip segments whose boxes meet the neighbourhood, the
// strips in the walk's order: outer index first, then along it.
void ListNeighbourhood(WalkBoxes &w, const ScreenRect &near, int outerUp, int innerUp) {
  JoinStaleBlocks(w);
  w.near = near;
  w.nearUp = outerUp | innerUp << 1;
  w.nearLines.clear();
  w.nearStrips.clear();
  // The blocks met, in walk order: block rows (columns) across the walk,
  // then the blocks along each.
  const int32_t outerBlocks = w.colsOuter ? w.blockCols : w.blockRows,
                innerBlocks = w.colsOuter ? w.blockRows : w.blockCols;
  for (int32_t t = 0; t < outerBlocks; t++) {
    const int32_t ob = outerUp ? t : outerBlocks - 1 - t;
    w.nearBlocks.clear();
    if (!Overlaps(w.outerBoxes[ob], near)) continue;
    for (int32_t u = 0; u < innerBlocks; u++) {
      const int32_t ib = innerUp ? u : innerBlocks - 1 - u;
      const int32_t bc = w.colsOuter ? ob : ib, br = w.colsOuter ? ib : ob;
      if (Overlaps(w.boxes[(size_t)br * w.blockCols + bc], near)) w.nearBlocks.push_back(ib);
    }
    if (w.nearBlocks.empty()) continue;
    for (int32_t ib : w.nearBlocks) {
      const int32_t bc = w.colsOuter ? ob : ib, br = w.colsOuter ? ib : ob;
      const int32_t first = LinesIndex(w, bc, br), n = LineCount(w, SpanOf(bc, br));
      for (int32_t k = 0; k < n * WALK_SEGMENTS; k++)
        if (Overlaps(w.lines[first + k], near))
          w.nearLines.push_back(
              NearLine{first + k, (int16_t)bc, (int16_t)br, (int8_t)(k / WALK_SEGMENTS), (int8_t)(k % WALK_SEGMENTS)});
    }
    const int32_t strips =
        std::min<int32_t>(WALK_BLOCK_QUADS, (w.colsOuter ? w.quadCols : w.quadRows) - ob * WALK_BLOCK_QUADS);
    for (int32_t v = 0; v < strips; v++) {
      const int32_t l = outerUp ? v : strips - 1 - v;
      for (int32_t ib : w.nearBlocks) {
        const int32_t bc = w.colsOuter ? ob : ib, br = w.colsOuter ? ib : ob;
        const int32_t first = LinesIndex(w, bc, br) + l * WALK_SEGMENTS;
        for (int32_t t2 = 0; t2 < WALK_SEGMENTS; t2++) {
          const int32_t g = innerUp ? t2 : WALK_SEGMENTS - 1 - t2;
          BlockBox b = w.lines[first + g];
          Join(b, w.lines[first + WALK_SEGMENTS + g]);
          if (Overlaps(b, near))
            w.nearStrips.push_back(
                NearStrip{first + g, ob * WALK_BLOCK_QUADS + l, ib * WALK_BLOCK_QUADS + g * WALK_SEGMENT_QUADS});
        }
      }
    }
  }
  w.nearValid = 1;
}

inline int WallShade(float nx, float ny) {
  float n[3] = {nx, ny, 0.0f};
  int shade;
  ComputeShade(n, &shade);
  return shade;
}

inline ScreenPoint Node(int32_t k) { return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]}; }

// Corner nodes of a quad: cells and screen points, in the order 00, 10, 01,
// 11 (k10 = k00 + w, k01 = k00 + h nx, k11 = k01 + w).
struct QuadCorners {
  int32_t k[4];
  ScreenPoint p[4];
};

// The quad in the brushes worked out for it.
void FillQuad(DrawSurface hdc, const QuadCorners &q, const int32_t brush[2], float facing1, float facing2) {
  const ScreenPoint &p00 = q.p[0], &p10 = q.p[1], &p01 = q.p[2], &p11 = q.p[3];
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

// The slot of a quad in gQuadColours, and whether it holds the quad as its
// corners are now (CheckQuadColourState first).
QuadColour &KeptColourSlot(const QuadCorners &q, int32_t w, int32_t h, float heights[4], uint8_t attrs[4],
                           int *current) {
  const int32_t k00 = q.k[0];
  for (int c = 0; c < 4; c++) {
    heights[c] = gHeights[q.k[c]];
    attrs[c] = gCellAttrs[q.k[c]];
  }
  QuadColour &e = gQuadColours.slots[((uint32_t)k00 * 2654435761u) >> 22];
  static_assert(QUAD_COLOUR_SLOTS == 1 << 10, "slot index from the top 10 bits");
  *current = e.epoch == gQuadColours.epoch && e.k00 == k00 && e.w == w && e.h == h &&
             memcmp(e.heights, heights, 4 * sizeof(float)) == 0 && memcmp(e.attrs, attrs, 4) == 0;
  return e;
}

// RedrawCellBlock with the colours kept in gQuadColours (CheckQuadColourState
// first).
void RedrawKeptColourQuad(DrawSurface hdc, const QuadCorners &q, int32_t col, int32_t w, int32_t row, int32_t h) {
  const int32_t k00 = q.k[0];
  float heights[4];
  uint8_t attrs[4];
  int current;
  QuadColour &e = KeptColourSlot(q, w, h, heights, attrs, &current);
  if (!current) {
    int brush[2] = {0, 0};
    float facing1 = 0, facing2 = 0;
    ComputeCellColour(col, col + w, w, row, row + h, h, brush, &facing1, &facing2);
    e.epoch = gQuadColours.epoch;
    e.k00 = k00;
    e.w = w;
    e.h = h;
    memcpy(e.heights, heights, sizeof heights);
    memcpy(e.attrs, attrs, sizeof attrs);
    e.brush[0] = brush[0];
    e.brush[1] = brush[1];
    e.facing[0] = facing1;
    e.facing[1] = facing2;
  }
  FillQuad(hdc, q, e.brush, e.facing[0], e.facing[1]);
}

}  // namespace

void RedrawCellBlock(DrawSurface hdc, int col, int nextCol, int colCells, int row, int nextRow, int rowCells) {
  if (gBatchMode) return;
  int brush[2] = {0, 0};
  float facing1 = 0, facing2 = 0;
  ComputeCellColour(col, nextCol, colCells, row, nextRow, rowCells, brush, &facing1, &facing2);
  const int32_t nx = gGridCountX;
  QuadCorners q{{row * nx + col, row * nx + nextCol, nextRow * nx + col, nextRow * nx + nextCol}, {}};
  for (int c = 0; c < 4; c++) q.p[c] = Node(q.k[c]);
  const int32_t kept[2] = {brush[0], brush[1]};
  FillQuad(hdc, q, kept, facing1, facing2);
}

void RedrawDirtyRegion(DrawSurface hdc, int mergeIntoToolBox) {
  if (gBatchMode || gDirtyMinX > gDirtyMaxX || gDirtyMinY > gDirtyMaxY) return;
  if (!gScreenXY || !gHeights || gGridCountX < 2 || gGridCountY < 2 || gDisplayCols < 2 || gDisplayRows < 2) return;
  const double pitchPixels = gViewScale * gWorkPitch;
  int32_t m = std::max<int32_t>(1, (int32_t)std::trunc(pitchPixels));
  const ScreenRect view = gViewRect;
  ScreenRect grown{gDirtyMinX - m, gDirtyMinY - m, gDirtyMaxX + m, gDirtyMaxY + m};

  const int32_t nx = gGridCountX, step = gDrawBlockCells, octant = gViewOctant;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  const int colsOuter = (octant >= 2 && octant <= 4) || (octant >= 8 && octant <= 10);
  const int32_t outerFirst = colsOuter ? gDrawColFirst : gDrawRowFirst,
                outerLast = colsOuter ? gDrawColLast : gDrawRowLast;
  const int32_t innerFirst = colsOuter ? gDrawRowFirst : gDrawColFirst,
                innerLast = colsOuter ? gDrawRowLast : gDrawColLast;
  const int outerUp = outerLast >= outerFirst, innerUp = innerLast >= innerFirst;
  EnsureWalkBoxes(colsOuter);
  WalkBoxes &wb = gWalkBoxes;
  if (!wb.nearValid || wb.nearUp != (outerUp | innerUp << 1) || !Inside(grown, wb.near))
    ListNeighbourhood(wb,
                      ScreenRect{grown.left - NEAR_MARGIN, grown.top - NEAR_MARGIN, grown.right + NEAR_MARGIN,
                                 grown.bottom + NEAR_MARGIN},
                      outerUp, innerUp);

  // Wall outlines from the screen planes, for the rows and columns the walk
  // covers next to each wall: only a node of a segment measured again can
  // have moved; the other points already hold their planes' values.
  auto inRange = [](int32_t i, int32_t a, int32_t b) { return a <= b ? a <= i && i <= b : b <= i && i <= a; };
  const int sideWall = octant != 0 && octant != 6, frontWall = octant != 3 && octant != 9;
  const int sideShown = sideWall && inRange(gSideWallDisplayCol, gDrawColFirst, gDrawColLast);
  const int frontShown = frontWall && inRange(gFrontWallDisplayRow, gDrawRowFirst, gDrawRowLast);
  const int32_t sideNode = gSideWallCellCol == 0 ? 0 : gLastDisplayCol;
  const int32_t frontNode = gFrontWallCellRow == 0 ? 0 : gLastDisplayRow;
  // Display node index j of a wall: quad j of the walk, or the far edge of
  // the last quad.
  auto sideRefresh = [&](int32_t j) {
    if (!(j <= gLastQuadRow ? inRange(j, gDrawRowFirst, gDrawRowLast)
                            : inRange(gLastQuadRow, gDrawRowFirst, gDrawRowLast)))
      return;
    gSideWallPoints[j] = Node(DisplayNodeCell(j, gLastDisplayRow, step, gGridLastY) * nx + gSideWallCellCol);
  };
  auto frontRefresh = [&](int32_t i) {
    if (!(i <= gLastQuadCol ? inRange(i, gDrawColFirst, gDrawColLast)
                            : inRange(gLastQuadCol, gDrawColFirst, gDrawColLast)))
      return;
    gFrontWallPoints[i] = Node(gFrontWallCellRow * nx + DisplayNodeCell(i, gLastDisplayCol, step, gGridLastX));
  };
  // A line runs along the front wall (the side wall, when columns are
  // walked outer) and crosses the other.
  const int32_t alongNode = colsOuter ? sideNode : frontNode, acrossNode = colsOuter ? frontNode : sideNode;
  const int alongShown = colsOuter ? sideShown : frontShown, acrossShown = colsOuter ? frontShown : sideShown;
  // Line segments that may have moved: their kept boxes meet the unclamped
  // grown rectangle.
  for (const NearLine &n : wb.nearLines) {
    if (!Overlaps(wb.lines[n.box], grown)) continue;
    const SegmentNodes nodes = NodesOf(wb, SpanOf(n.bc, n.br), n.l, n.g);
    wb.lines[n.box] = MeasureSegment(wb, nodes);
    const int32_t block = n.br * wb.blockCols + n.bc;
    if (!wb.stale[block]) {
      wb.stale[block] = 1;
      wb.outerStale[OuterOf(wb, block)] = 1;
      wb.staleBlocks.push_back(block);
    }
    if (alongShown && nodes.line == alongNode)
      for (int32_t i = nodes.n0; i <= nodes.n1; i++) colsOuter ? sideRefresh(i) : frontRefresh(i);
    if (acrossShown && nodes.n0 <= acrossNode && acrossNode <= nodes.n1)
      colsOuter ? frontRefresh(nodes.line) : sideRefresh(nodes.line);
  }

  CheckQuadColourState();
  const int32_t outerLo = std::min(outerFirst, outerLast), outerHi = std::max(outerFirst, outerLast);
  const int32_t innerLo = std::min(innerFirst, innerLast), innerHi = std::max(innerFirst, innerLast);
  // Along a strip the outer index is fixed: its cells, width and corner
  // offset are worked out once. Neighbouring quads share an edge (the node
  // pair across the strip), so each edge is read once.
  const int32_t lastOuter = colsOuter ? gLastQuadCol : gLastQuadRow,
                lastInner = colsOuter ? gLastQuadRow : gLastQuadCol;
  const int32_t lastOuterCells = colsOuter ? gLastColCells : gLastRowCells;
  const int32_t lastInnerCells = colsOuter ? gLastRowCells : gLastColCells;
  const int32_t outerStride = colsOuter ? 1 : nx, innerStride = colsOuter ? nx : 1;
  struct Edge {
    int32_t k0, k1;  // nodes on the strip's two lines
    ScreenPoint p0, p1;
    int32_t minX, maxX, minY, maxY;
  };
  // Calls f(q, col, w, row, h) for every quad of the drawing range whose
  // corners reach into the rectangle, in the walk's order.
  auto walkQuads = [&](const ScreenRect &rect, auto &&f) {
    for (const NearStrip &t : wb.nearStrips) {
      if (t.outer < outerLo || t.outer > outerHi) continue;
      BlockBox b = wb.lines[t.box];
      Join(b, wb.lines[t.box + WALK_SEGMENTS]);
      if (!Overlaps(b, rect)) continue;
      const int32_t a = std::max(innerLo, t.first), e = std::min(innerHi, t.first + WALK_SEGMENT_QUADS - 1);
      if (a > e) continue;
      const int32_t outerCell = t.outer * step, outerSize = t.outer == lastOuter ? lastOuterCells : step;
      const int32_t outerBase = outerCell * outerStride, outerOffset = outerSize * outerStride;
      // Edge n is the near side of quad n; the far side of the last quad
      // lies at the grid's last cell.
      auto edgeAt = [&](int32_t n) {
        const int32_t cell = n <= lastInner ? n * step : lastInner * step + lastInnerCells;
        Edge g;
        g.k0 = outerBase + cell * innerStride;
        g.k1 = g.k0 + outerOffset;
        g.p0 = ScreenPoint{sx[g.k0], sy[g.k0]};
        g.p1 = ScreenPoint{sx[g.k1], sy[g.k1]};
        g.minX = std::min(g.p0.x, g.p1.x);
        g.maxX = std::max(g.p0.x, g.p1.x);
        g.minY = std::min(g.p0.y, g.p1.y);
        g.maxY = std::max(g.p0.y, g.p1.y);
        return g;
      };
      Edge last = edgeAt(innerUp ? a : e + 1);
      for (int32_t n = 0; n <= e - a; n++) {
        const int32_t inner = innerUp ? a + n : e - n;
        const Edge next = edgeAt(innerUp ? inner + 1 : inner);
        const Edge &near = innerUp ? last : next, &far = innerUp ? next : last;
        const int hit = std::max(near.maxX, far.maxX) >= rect.left && std::min(near.minX, far.minX) <= rect.right &&
                        std::max(near.maxY, far.maxY) >= rect.top && std::min(near.minY, far.minY) <= rect.bottom;
        if (hit) {
          const int32_t innerCell = inner * step, innerSize = inner == lastInner ? lastInnerCells : step;
          // Corners 00, 10, 01, 11: along the rows first.
          const QuadCorners q =
              colsOuter ? QuadCorners{{near.k0, near.k1, far.k0, far.k1}, {near.p0, near.p1, far.p0, far.p1}}
                        : QuadCorners{{near.k0, far.k0, near.k1, far.k1}, {near.p0, far.p0, near.p1, far.p1}};
          if (colsOuter)
            f(q, outerCell, outerSize, innerCell, innerSize);
          else
            f(q, innerCell, innerSize, outerCell, outerSize);
        }
        last = next;
      }
    }
  };

  // A quad with a moved corner takes a new colour as a whole, and a tall
  // one (a wall being cut deeper) reaches far past the corner that moved:
  // the region takes in every quad with a corner in the DirtyRect, or the
  // rest of such a quad would keep the colour of its old slope.
  ScreenRect whole = grown;
  // A quad kept in gQuadColours as it is now has not changed since it was
  // last drawn (a slot shared with another quad only widens the region).
  walkQuads(ScreenRect{gDirtyMinX, gDirtyMinY, gDirtyMaxX, gDirtyMaxY},
            [&](const QuadCorners &q, int32_t, int32_t w, int32_t, int32_t h) {
              int moved = 0;
              for (const ScreenPoint &p : q.p)
                moved |= p.x >= gDirtyMinX && p.x <= gDirtyMaxX && p.y >= gDirtyMinY && p.y <= gDirtyMaxY;
              if (!moved) return;
              float heights[4];
              uint8_t attrs[4];
              int current;
              KeptColourSlot(q, w, h, heights, attrs, &current);
              if (current) return;
              for (const ScreenPoint &p : q.p) {
                whole.left = std::min(whole.left, p.x);
                whole.right = std::max(whole.right, p.x);
                whole.top = std::min(whole.top, p.y);
                whole.bottom = std::max(whole.bottom, p.y);
              }
            });
  // The end points of a wall's top edge carry its upright edges down to the
  // bottom corners: one that may have moved redraws the edge whole.
  auto reachBottom = [&](const ScreenPoint *wall, int32_t count) {
    auto reach = [&](const ScreenPoint &top, const ScreenPoint &bottom) {
      if (top.x < gDirtyMinX || top.x > gDirtyMaxX || top.y < gDirtyMinY || top.y > gDirtyMaxY) return;
      whole.left = std::min(whole.left, bottom.x);
      whole.right = std::max(whole.right, bottom.x);
      whole.top = std::min(whole.top, bottom.y);
      whole.bottom = std::max(whole.bottom, bottom.y);
    };
    reach(wall[0], wall[count - 1]);
    reach(wall[count - 3], wall[count - 2]);
  };
  if (sideWall) reachBottom(gSideWallPoints, gSideWallPointCount);
  if (frontWall) reachBottom(gFrontWallPoints, gFrontWallPointCount);
  if (!Inside(whole, wb.near))
    ListNeighbourhood(wb,
                      ScreenRect{whole.left - NEAR_MARGIN, whole.top - NEAR_MARGIN, whole.right + NEAR_MARGIN,
                                 whole.bottom + NEAR_MARGIN},
                      outerUp, innerUp);
  ScreenRect r{std::max(view.left, whole.left), std::max(view.top, whole.top), std::min(view.right, whole.right),
               std::min(view.bottom, whole.bottom)};
  BeginDirtyClip(hdc, r);
  walkQuads(r, [&](const QuadCorners &q, int32_t col, int32_t w, int32_t row, int32_t h) {
    RedrawKeptColourQuad(hdc, q, col, w, row, h);
  });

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
  ScreenRect copy{std::min(gDirtyMinX - m2, whole.left), std::min(gDirtyMinY - m2, whole.top),
                  std::max(gDirtyMaxX + m2, whole.right), std::max(gDirtyMaxY + m2, whole.bottom)};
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

void ForgetKeptQuadColours() {
  QuadColours &c = gQuadColours;
  if (c.slots.empty()) return;
  if (++c.epoch == 0) {
    c.slots.assign(QUAD_COLOUR_SLOTS, QuadColour());
    c.epoch = 1;
  }
}

void ResetDirtyRedrawState() {
  gDirtyMinX = gDirtyMinY = 9999;
  gDirtyMaxX = gDirtyMaxY = -9999;
  gWalkBoxes = WalkBoxes();
  gQuadColours = QuadColours();
}
