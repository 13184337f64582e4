// Projection of the whole grid for drawing and the colour of each display
// quad. ProjectGridToScreen fills the screen planes of the display nodes,
// finds the visible range and projects the wall outlines and bottom corners;
// ComputeCellColour lights one quad's two triangles. Drawing itself is in
// render.h. Everything here does nothing in batch mode.
#ifndef PAXLOM_VIEW_QUAD_COLOR_H
#define PAXLOM_VIEW_QUAD_COLOR_H

#include <cstdint>

void ProjectGridToScreen();
// Drawing range (gDrawColFirst .. gDrawRowLast) from the visible range.
void ComputeVisibleSubgrid();
// Shade 0-49 of a face with a unit normal under the current light and view.
void ComputeShade(const float normal[3], int *shade);
// Brushes of the quad with the corner nodes (col, row), (nextCol, row),
// (col, nextRow), (nextCol, nextRow), where nextCol = col + colCells and
// nextRow = row + rowCells. brush[i] and facing i belong to triangle i + 1;
// a brush is left unchanged when its triangle faces away (facing <= 0).
void ComputeCellColour(int col, int nextCol, int colCells, int row, int nextRow, int rowCells, int brush[2],
                       float *facing1, float *facing2);

// Cell index of display node i along an axis whose last display node is
// `lastIndex` and whose last cell is `lastCell`.
inline int32_t DisplayNodeCell(int32_t i, int32_t lastIndex, int32_t step, int32_t lastCell) {
  return i == lastIndex ? lastCell : i * step;
}

// ClampToScreenInt(v, INT16_MIN, INT16_MAX) inline, for the per-node and
// per-step projections.
inline int16_t ClampShort(double v) {
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  if (v != v) return 0;
  return (int16_t)(int32_t)v;
}

#endif
