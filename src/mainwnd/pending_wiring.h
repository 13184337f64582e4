// Stand-ins for the pieces that the work and NC commands call before their
// owners land: the file dialogs, DMFZ compression, the STL reader and
// exporters, the turn-over edit and the edit menus. Each does the least harmful
// thing: dialogs choose nothing, compression is unavailable, readers and
// writers report that nothing was read or written.
#ifndef PAXLOM_MAINWND_PENDING_WIRING_H
#define PAXLOM_MAINWND_PENDING_WIRING_H

#include <cstddef>
#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// File dialogs: 1 when a file was chosen into path (capacity 256).
int ShowOpenFileDialog(WindowHandle owner, int kind, char *folder, char *path);
int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path);
int ShowOpenNcDialog(WindowHandle owner, char *folder, char *nameFilter);

// DMFZ: the LZMS API is never available here, so nothing is compressed.
int IsCompressedDmfFile(const char *path);
int IsCompressionApiAvailable();
int DecompressFileLzms(const char *from, const char *to);
int CompressFileLzms(const char *from, const char *to);

// STL reader: 0 (no known kind) for every file.
int DetectStlKind(const char *path);
void ScanStlBounds(WindowHandle window, int kind, const char *path);
void CalculateWorkZ(WindowHandle window, int kind, const char *path);
void FilterStlSlits();
// Exporters: 1 written, 0 not (always 0 here).
int ExportWorkMesh(int kind);
int ExportElevationGrid();

void TurnWorkOver(int kind);
void EnableWorkEditMenus(void *menu);

extern int32_t gDroppedWorkLoaded;  // a dropped work model came with the NC file

#endif
