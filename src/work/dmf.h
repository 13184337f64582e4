// DMF, the program's own work-model file: the height grid with its origin,
// pitch and bottom, optionally the attribute and line-number layers. The
// writer, the readers (straight into the work grid, re-rasterised after a
// load tilt, the heights alone for basic and merge models) and the test
// whether a file has the current grid. Compression (DMFZ) and the load and
// save commands are elsewhere; the main window and the model loaders call
// these.
//
// Layout, all little-endian without padding: a 156-byte header (magic
// "PAXLOM" + ten blanks, 12 transform doubles, nx, ny, a reserved word 2,
// pitch X, pitch Y, unit, level, form), the body at offset 156 (heights as
// float32, or int32 in the unit when the unit is not 0; then the attribute
// bytes and the line numbers as the level says), and a trailer: int32 0,
// int32 1, the bottom Z.
//
// The readers check a header before anything is changed: counts, pitch,
// unit, level, form and the file's length. A file that fails gives "Broken
// Data?" and leaves the work as it was.
#ifndef PAXLOM_WORK_DMF_H
#define PAXLOM_WORK_DMF_H

#include <cstdint>
#include <cstdio>

#include "work/work_grid.h"  // WORK_GRID_MAX_CELLS

// Extra bytes per node after the height.
enum DMF_LEVEL : int32_t {
  DMF_LEVEL_HEIGHTS = 0,
  DMF_LEVEL_ATTRIBUTES = 1,    // attribute byte
  DMF_LEVEL_LINE_NUMBERS = 5,  // attribute byte and int32 line number
};

// 2 - the work state of the model saved.
enum DMF_FORM : int32_t {
  DMF_FORM_GRID = 0,        // full grid
  DMF_FORM_UNIFORM = 1,     // one value per layer
  DMF_FORM_GRID_EMPTY = 2,  // full grid of an unset model
};

enum : int32_t { DMF_HEADER_BYTES = 156, DMF_TRAILER_BYTES = 12 };

// Result codes of the readers and the writer besides 1 (done) and 0.
enum : int32_t {
  DMF_BROKEN = -1,        // the file failed the checks; "Broken Data?" shown
  DMF_TOO_WIDE = -2,      // more than GRID_SIDE_MAX nodes on a side; no message
  DMF_NO_RESOURCES = -9,  // a write ran short of system resources
};

// Largest node count a file may give: every per-node layer of 4 bytes must
// stay addressable in a 32-bit process.
enum : int32_t { DMF_MAX_CELLS = WORK_GRID_MAX_CELLS };

extern FILE *gDmfFile;            // the one stream of every read and write
extern double gDmfTransform[12];  // of the last file read; identity at start
extern double gIntegerUnit;       // unit of integer files written, 0.001
extern int32_t gDmfIsInteger;     // the last file read had integer heights

// Writes the current work. 1 written; 0 the file could not be opened,
// written or closed; DMF_NO_RESOURCES a write failed for lack of system
// resources. The file is replaced only when written whole: a failed save
// leaves the old file (or none) as it was.
int SaveDmfFile(const char *path);

// Opens gDmfFile for reading; null when it cannot be opened.
FILE *OpenDmfForRead(const char *path);
void CloseDmfFile();

// Reads and checks the header; the transform goes to gDmfTransform. The
// origin (X, Y, base Z) and the counts are written only for a good file.
// 1 read; DMF_BROKEN (message shown, nothing changed); 0 without a stream.
int ReadDmfHeader(double origin[3], int32_t *nx, int32_t *ny);
// After ReadDmfHeader and the caller's grid allocation for its counts: the
// rest of the file into the work grid. 1 read, 0 when the grid does not
// have the file's counts or the file could not be read to its end,
// DMF_BROKEN (message shown) when a height or the bottom is no finite number.
int ReadDmfBody();

// The tilted load: the scan sets the counts, pitch and model box of the
// turned model (1, DMF_BROKEN also for a height that is no finite number,
// DMF_TOO_WIDE with nothing changed, or 0);
// after the caller's allocation the
// rasterisation fills the grid from the file (1 or 0).
int ScanTransformedDmf();
int RasteriseTransformedDmf();

// The heights alone of the open file into out (nx x ny values; nx and ny must
// be the file's), its pitch into *pitch. 1 read, DMF_BROKEN (also for a
// height that is no finite number), or 0 when the counts are not the file's,
// the file ends early or there is no stream.
int ReadDmfHeights(int32_t nx, int32_t ny, double *pitch, float *out);

// After ReadDmfHeader: the form of the open file's body (DMF_FORM; -1
// without an accepted header), and one row of its heights (nx values
// converted by the unit; for a uniform file the block's one height in every
// column), which also takes the file's unit as a load does. 1 read, 0 not
// (also for a height that is no finite number).
int32_t GetDmfBodyForm();
int ReadDmfHeightRow(int32_t row, float *out);

// 0 same grid, 1 cannot open (or no whole header to compare), 2 origin
// differs by more than 0.001 in X or Y, 3 node counts differ, 4 pitch differs.
int CheckDmfGridMatch(const char *path);

// Write the whole block, retrying after partial writes. 1 or 0.
int WriteDwordsRetrying(const void *data, int32_t count, FILE *file);
int WriteBytesRetrying(const void *data, int32_t count, FILE *file);

void ResetDmfState();

#endif
