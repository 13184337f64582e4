// The view saved as a PNG image: a rectangle of a drawing surface (the
// off-screen picture and the view rectangle) is copied into a 32-bit
// top-down DIB section, turned into rows of 8-bit RGB and written with
// libpng. The main window's snapshot key and image command call it.
#ifndef PAXLOM_VIEW_PNG_SNAPSHOT_H
#define PAXLOM_VIEW_PNG_SNAPSHOT_H

#include "view/dirty_redraw.h"  // DrawSurface

// Writes height rows of width RGB pixels (3 bytes each) as an 8-bit RGB
// PNG, as a whole-file save. 1 written; 0 when the file could not be made
// or written, and then a file of that name is as it was.
int WritePngFile(const char *path, unsigned char **rows, int width, int height);

// The rectangle (x, y, width, height) of source as a PNG file. 1 written, 0
// not (png_snapshot_gdi.cpp; Win32 only).
int SaveViewImagePng(const char *path, DrawSurface source, int x, int y, int width, int height);

#endif
