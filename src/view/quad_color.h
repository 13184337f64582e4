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

// Everything ComputeCellColour reads besides the quad's corner heights and
// attributes, as one record: colours kept for quads are still the ones it
// gives while the record is bit for bit the same.
struct CellColourState {
  const float *heights;
  const uint8_t *attrs;
  int32_t nx, colorMode, checkRed, discolorationMode, flatShade;
  float discolorationLower, discolorationUpper;
  double workPitch, cosTilt, sinTurn, cosTurn, sinNegTilt, lightDir[3], viewDirection[3];
};
// Fills every byte of the record (padding zeroed), so it compares with memcmp.
void GetCellColourState(CellColourState *state);

// Cell index of display node i along an axis whose last display node is
// `lastIndex` and whose last cell is `lastCell`.
inline int32_t DisplayNodeCell(int32_t i, int32_t lastIndex, int32_t step, int32_t lastCell) {
  return i == lastIndex ? lastCell : i * step;
}

// ClampToScreenInt(v, INT16_MIN, INT16_MAX) inline, for the per-node and
// per-step projections; without branches, so that loops of it vectorize.
inline int16_t ClampShort(double v) {
  double c = v == v ? v : 0.0;
  c = c < -32768.0 ? -32768.0 : c;
  c = c > 32767.0 ? 32767.0 : c;
  return (int16_t)(int32_t)c;
}

#endif
