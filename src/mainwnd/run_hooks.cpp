// Drawing and sounds of a run that do not need the window; see run_hooks.h.
#include "mainwnd/run_hooks.h"

#include "app/command_line.h"
#include "app/sounds.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "port/port.h"
#include "view/info_panel.h"
#include "view/tool_outline.h"

void RedrawRunStep(DrawSurface window, DrawSurface offscreen, int drawTool) {
  if (gBatchMode) return;
  RedrawDirtyRegion(offscreen, drawTool);
  if (drawTool) RedrawToolAtPosition(window, offscreen, gControlPoint);
}

void DrawRunPosition(int step) { DrawPositionPanel(step == 0 ? 1 : step); }

void PlayRunSoundFromBank(int sound) {
  switch (sound) {
    case RUN_SOUND_STOP_ALL: StopSounds(); break;
    case RUN_SOUND_AIR_LOOP: PlaySoundBlock(gSoundAircut1, SOUND_ASYNC | SOUND_LOOP); break;
    case RUN_SOUND_CUT_LOOP: PlaySoundBlock(gSoundCutting1, SOUND_ASYNC | SOUND_LOOP); break;
    case RUN_SOUND_TOOL_CHANGE: PlaySoundBlock(gSoundToolchg, 0); break;
    case RUN_SOUND_SYSTEM_HAND: PlaySystemSound("SystemHand"); break;
    case RUN_SOUND_POKIN: PlaySoundBlock(gSoundPokin, SOUND_ASYNC); break;
    default: break;
  }
}
