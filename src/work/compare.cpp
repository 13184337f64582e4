// The difference check against the basic model and the colour growing of
// compare.h, on the window thread.
#include "work/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "defs/current_tool.h"  // gPenCodeTable
#include "defs/define_settings.h"
#include "work/model_load.h"  // MODEL_NO_DATA
#include "work/offset.h"
#include "work/work_grid.h"
#include "work/work_shell.h"

namespace {

size_t CellCount() { return gGridCellCount > 0 ? (size_t)gGridCellCount : 0; }

int HasWork() { return gHeights && gCellAttrs && CellCount() > 0; }

// The difference pen (1 to 7) and its attribute code.
int32_t DifferencePen() { return gDifferencePen >= 1 && gDifferencePen <= 7 ? gDifferencePen : 1; }

void MarkOrClear(size_t i, int mark, int32_t *mask) {
  if (mark) {
    MarkCellCompare(&gCellAttrs[i]);
    mask[i] = 1;
  } else if (gDifferenceRecolor == 1) {
    ClearCellCompare(&gCellAttrs[i]);
  }
}

void Dilate(int32_t pen, double radius, const int32_t *mask) {
  if (!HasWork() || !std::isfinite(radius) || ((pen < 0 || pen > 7) && pen != DILATE_PENKI)) return;
  const size_t cells = CellCount();
  uint8_t *before = (uint8_t *)malloc(cells);
  if (!before) return;
  memcpy(before, gCellAttrs, cells);
  const double most = (double)std::max(std::max(gGridLastX, gGridLastY), 1);
  const int32_t n = (int32_t)std::max(1.0, std::min(std::trunc(std::fabs(radius) / gWorkPitch), most));
  const double r2 = radius * radius, p2 = gWorkPitch * gWorkPitch;
  const int32_t nx = gGridCountX, ny = gGridCountY;
  for (int32_t i = 0; i < ny; i++) {
    for (int32_t j = 0; j < nx; j++) {
      size_t seed = (size_t)i * nx + j;
      int isSeed = mask ? mask[seed] != 0
                        : pen == DILATE_PENKI ? (before[seed] & CELL_ATTR_PENKI) != 0 : ((before[seed] >> 1) & 7) == pen;
      if (!isSeed) continue;
      const double hs = gHeights[seed];
      for (int32_t k = std::max(i - n, 0); k <= std::min(i + n, gGridLastY); k++) {
        for (int32_t l = std::max(j - n, 0); l <= std::min(j + n, gGridLastX); l++) {
          double dp2 = ((double)(k - i) * (k - i) + (double)(l - j) * (l - j)) * p2;
          size_t cell = (size_t)k * nx + l;
          double dh = gHeights[cell] - hs;
          if (dp2 > r2 || dp2 + dh * dh > r2) continue;
          uint8_t &a = gCellAttrs[cell];
          a = pen == DILATE_PENKI ? (uint8_t)(a | CELL_ATTR_PENKI) : (uint8_t)((a & 0xF1) | gPenCodeTable[pen]);
        }
      }
    }
  }
  free(before);
}

}  // namespace

void MarkCellCompare(uint8_t *attribute) {
  if (gDifferencePenColor)
    *attribute = (uint8_t)((*attribute & 0xB1) | gPenCodeTable[DifferencePen()]);
  else
    *attribute |= CELL_ATTR_PENKI;
  gCellMarkState = 2;
  gWorkState = WORK_STATE_MODIFIED;
}

void ClearCellCompare(uint8_t *attribute) {
  if (gDifferencePenColor) {
    // The pen bits hold the difference pen and bit 6 is clear.
    if (((*attribute >> 1) & 0x27) == DifferencePen()) *attribute &= 0xB1;
  } else {
    *attribute &= (uint8_t)~CELL_ATTR_PENKI;
  }
}

int32_t CompareWithBasicModel(void *dc, int32_t *mask) {
  SelectWorkViewClip(dc);
  if (!mask || !gBasicHeights || !HasWork()) return 0;
  const size_t cells = CellCount();
  memset(mask, 0, cells * sizeof(int32_t));
  const int plus = gDifferenceArea != -1;
  const double margin = gDifferenceMargin;
  if (gDifferenceDirection == 1) {
    float *offset = (float *)malloc(cells * sizeof(float));
    if (!offset) return 0;
    memcpy(offset, gBasicHeights, cells * sizeof(float));
    // Always along the normal, whatever the last offset edit chose.
    int result = OffsetHeightArrayAlong(offset, (float)(plus ? margin : -margin), OFFSET_NORMAL);
    if (result == OFFSET_DONE) {
      for (size_t i = 0; i < cells; i++) {
        const float c = offset[i], h = gHeights[i];
        if (c <= MODEL_NO_DATA) continue;
        MarkOrClear(i, plus ? c < h : c > h, mask);
      }
    }
    free(offset);
    return 0;
  }
  for (size_t i = 0; i < cells; i++) {
    const double b = gBasicHeights[i], h = gHeights[i];
    if (b <= MODEL_NO_DATA) continue;
    MarkOrClear(i, plus ? h - margin > b : h + margin < b, mask);
  }
  return 0;
}

void DilateColourBySphere(int32_t pen, double radius) { Dilate(pen, radius, nullptr); }

void DilateColourByMask(int32_t pen, double radius, const int32_t *mask) {
  if (mask) Dilate(pen, radius, mask);
}
