// The grid and window of the view benchmarks: an n x n grid at pitch 0.5
// allocated as the model set-up does (heights left to the caller), and the
// view of a 1024 x 768 client area beside the panel.
#ifndef PAXLOM_BENCH_BENCH_GRID_H
#define PAXLOM_BENCH_BENCH_GRID_H

#include "view/quad_color.h"
#include "view/render.h"
#include "view/render_record.h"
#include "view/view_state.h"
#include "work/work_grid.h"

inline void AllocateBenchGrid(int n, double top, double bottom) {
  ResetWorkGridState();
  ResetViewState();
  gGridCountX = gGridCountY = n;
  gGridLastX = gGridLastY = n - 1;
  gGridCellCount = n * n;
  gWorkPitch = 0.5;
  gCellArea = 0.25;
  gWorkMaxX = gWorkMaxY = (n - 1) * 0.5;
  gWorkTopZ = top;
  gWorkBaseZ = gWorkBottomZ = bottom;
  AllocateWorkGridLayers(1);
  gGridAllocated = 1;
  ClearAttributeLayers();
}

inline void SetBenchViewRect() {
  gViewRect = ScreenRect{140, 15, 1024, 768};
  gViewWidth = 884;
  gViewHeight = 753;
  gViewCentreX = 582;
  gViewCentreY = 391;
  gScreenCentre[0] = 582.5;
  gScreenCentre[1] = 391.5;
}

// The view fitted to the whole work and the grid projected, ready for a
// render with the drawing calls only counted.
inline void FitBenchViewToWork() {
  UpdateViewRotation();
  SetRotationCentreToWork();
  FitViewToWindow();
  ProjectGridToScreen();
  BeginShadedRender();
  SetDrawRecording(0);
}

#endif
