// The pieces of a run's drawing and sound that do not depend on the window:
// the redraw after a cutting step, the position panel of a step and the
// sounds of the bank. run_hooks_win.cpp puts them into gRunHooks with the
// main window's surfaces; the run benchmark calls them with the recording
// surfaces. Everything that draws does nothing in batch mode.
#ifndef PAXLOM_MAINWND_RUN_HOOKS_H
#define PAXLOM_MAINWND_RUN_HOOKS_H

#include "view/dirty_redraw.h"

// The changed region into the off-screen picture, then the tool at the
// control point when it is drawn; the tool redraw then copies the region
// and the old tool box to the window at once.
void RedrawRunStep(DrawSurface window, DrawSurface offscreen, int drawTool);
// The control point in the panel: step 0 shows every axis, step i the axes
// that the move changes (step 1 every axis too).
void DrawRunPosition(int step);
// A RunSound from the sound bank.
void PlayRunSoundFromBank(int sound);

#endif
