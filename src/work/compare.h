// The comparison of the work with the basic (target) model, and the growing
// of coloured areas. The difference check paints the cells that lie outside
// the target by more than the margin, too high (PLUS) or cut too deep
// (MINUS), measured along Z or along the surface normal; the marks go into
// the attributes as the difference pen or as the paint mark. The growing
// widens marked areas by a sphere: from the cells the check found, or from
// the cells that already carry a colour (the emphasis command).
//
// The main window's difference-paint and emphasis commands call these; the
// settings are the "DIFFERENCE ..." keys of [Define].
#ifndef PAXLOM_WORK_COMPARE_H
#define PAXLOM_WORK_COMPARE_H

#include <cstdint>

// The growing's pen that stands for the paint mark instead of a pen colour.
enum : int32_t { DILATE_PENKI = 99 };

// Marks one attribute byte as a difference (the difference pen, or the
// paint mark without one); the model counts as marked and modified.
void MarkCellCompare(uint8_t *attribute);
// Takes the difference's mark off one attribute byte: the difference pen
// only where it is the cell's pen, or the paint mark.
void ClearCellCompare(uint8_t *attribute);

// Paints every cell of the work against gBasicHeights as the difference
// settings say; mask (gGridCellCount entries) gets 1 where a cell was
// marked, else 0. Basic cells without data are neither marked nor cleared.
// dc: the view's device context, which gets the view's clip region (may be
// null). A NORMAL check ended by the escape key, or without memory for its
// offset, marks nothing. Always 0.
int32_t CompareWithBasicModel(void *dc, int32_t *mask);

// Colours, around every seed, the cells whose surface point lies within
// radius of the seed's (pen 0 to 7, or DILATE_PENKI for the paint mark).
// Seeds are the cells of that colour as they were before (BySphere) or the
// cells whose mask entry is not 0 (ByMask). A pen colour keeps the paint
// mark and the cut direction; the paint mark only ever sets bit 0.
void DilateColourBySphere(int32_t pen, double radius);
void DilateColourByMask(int32_t pen, double radius, const int32_t *mask);

#endif
