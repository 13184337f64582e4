// The facets of an STL file drawn over the view as red wire-frame
// triangles, after a load with [DMFdata] "STL CHECK", so that the user can
// see what the rasterisation made of them. The outlines come from the STL
// import; this draws them. Nothing is drawn natively.
#ifndef PAXLOM_VIEW_STL_WIREFRAME_H
#define PAXLOM_VIEW_STL_WIREFRAME_H

#include <cstdint>

#include "view/dirty_redraw.h"  // DrawSurface

void DrawStlWireframeOnSurface(DrawSurface surface, int32_t kind, const char *path);

#endif
