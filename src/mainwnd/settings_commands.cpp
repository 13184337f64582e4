// The settings commands; see settings_commands.h.
#include "mainwnd/settings_commands.h"

#include <cstdio>

#include "../../resources/resource.h"
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/color_dialogs.h"
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "app/menus.h"
#include "app/offset_dialogs.h"
#include "app/option_dialogs.h"
#include "app/plugin_loader.h"  // gSyncPlugin
#include "app/progress.h"
#include "app/sounds.h"
#include "app/title.h"
#include "app/tool_browser.h"  // RepaintToolBrowser
#include "app/work_dialogs.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "mainwnd/commands.h"
#include "mainwnd/edit_commands.h"  // gEditCommandHooks.repaintView
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"  // RefuseWorkChangeDuringRun
#include "nc/comment_tools.h"
#include "nc/interpreter.h"  // gControlPoint
#include "port/port.h"
#include "view/info_panel.h"
#include "view/input_state.h"
#include "view/quad_color.h"
#include "view/render.h"  // gDifferenceShown
#include "view/shade.h"   // COLOR_MODE
#include "view/view_state.h"
#include "work/work_grid.h"

// Handlers for the settings commands change shared globals, either directly or through a dialog,
// then redraw what depends on them and report an outcome. Simple dialog commands end in Reported,
// which turns the dialog's result into done or cancelled; switches and selections end in
// MenuRefreshed or SelectCheckMode, which also bring the menu checks up to date. Work that needs
// the window goes through hook tables whose entries may be null, so the same handlers can run
// without a window.
SettingsDialogs gSettingsDialogs = {RunOptionDialog, RunColorDialog, RunOffsetDialog};
// All entries start null and stay so until InstallSettingsCommandHooks fills them, which is why
// the code tests an entry before calling it.
SettingsCommandHooks gSettingsCommandHooks = {};

// Puts all three entries back together, so a replacement set for one test cannot leak into the
// next.
void ResetSettingsDialogs() { gSettingsDialogs = SettingsDialogs{RunOptionDialog, RunColorDialog, RunOffsetDialog}; }

namespace {

// The language is looked up at each call, so a changed gEnglishUi counts from the next text on.
// Where the result serves as a format, as in HandlePitch, both strings must take the same
// arguments.
const char *Pick(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// A cancel goes out as a failed command, which lets the reader of the report tell it from stored
// values.
void Cancelled() { ReportCommandFailed("%s", Pick("cancelled", "取り消されました")); }

// A dialog's command: done after OK, not after Cancel.
int Reported(int ok) {
  if (ok)
    ReportCommandDone();
  else
    Cancelled();
  // The result is 0 either way; the outcome travels only through the report.
  return 0;
}

// Without a hook the callback still runs, directly and with the same context. An installed hook
// may skip it, as the window's own does in batch mode, so draw must only draw and never carry a
// state change the command relies on.
void OnViewDc(void (*draw)(void *), void *context) {
  if (gSettingsCommandHooks.onViewDc)
    gSettingsCommandHooks.onViewDc(draw, context);
  else
    draw(context);
}

// Carries two arguments through the single context pointer, because only a lambda without captures
// converts to the plain function pointer OnViewDc takes. It borrows both pointers, so the drawing
// has to be finished before DrawRaised returns.
struct PanelBox {
  const ScreenRect *box;
  const char *text;
};

// A box a panel click drew pressed, drawn up again.
void DrawRaised(const ScreenRect &box, const char *text) {
  PanelBox panel = {&box, text};
  OnViewDc([](void *c) {
    const PanelBox *p = static_cast<const PanelBox *>(c);
    DrawPanelBox(*p->box, p->text, PANEL_RAISED);
  }, &panel);
}

void Call(void (*hook)()) {
  if (hook) hook();
}

void SetWaitCursor(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

// The view drawn again from the grid; the panel left alone.
void RerenderView() {
  // Both flags are set before the hook is called, so that the repaint it starts already finds
  // them.
  gSkipPanelPaint = 1;
  gRerender = 1;
  Call(gEditCommandHooks.repaintView);
}

void PlayWorkset() { PlaySoundBlock(gSoundWorkset, SOUND_ASYNC); }

// The tool at the control point with the triad, when the view shows one.
void RedrawTool() {
  if (gWorkState != 0 && gToolDisplay) Call(gCommandHooks.redrawToolAtControlPoint);
}

// ---- definition files ----

struct DefinitionFile {
  int id;
  int kind;  // OpenFileKind
  char *folder;
  char *path;
  // Kept as a pointer so that the check after reading sees the status that very read left, not an
  // earlier one.
  const int32_t *status;  // -1 when the file could not be read
};

// Gives null for an id outside the table. The entries are static and hold the addresses of the
// globals, so the returned pointer stays valid and leads to their current contents.
const DefinitionFile *FindDefinitionFile(int id) {
  static const DefinitionFile kFiles[] = {
      {IDM_SELECT_TTL, OPEN_KIND_TOOL_TABLE, gTtlDir, gToolTablePath, &gToolTableStatus},
      {IDM_SELECT_CTL, OPEN_KIND_CONTROLLER, gCtlDir, gControllerFilePath, &gControllerFileStatus},
      {IDM_SELECT_MTL, OPEN_KIND_MACHINE, gMtlDir, gMachineFilePath, &gMachineFileStatus},
  };
  for (const DefinitionFile &f : kFiles)
    if (f.id == id) return &f;
  return nullptr;
}

void DrawInfoPanelOnView() {
  OnViewDc([](void *) { DrawInfoPanel(); }, nullptr);
}

// The tables of the chosen file read and shown.
void TakeDefinitionFile(WindowHandle window, int id) {
  if (id == IDM_SELECT_TTL) {
    ReadToolTable();
    UpdateMainTitle(window);
    PlaySoundBlock(gSoundToolchg, SOUND_ASYNC);
    SleepMilliseconds(0);
    RepaintToolBrowser();
    RedrawTool();
  } else if (id == IDM_SELECT_CTL) {
    ReadControllerFile();
    PlayWorkset();
    Call(gSettingsCommandHooks.repaintClient);
  } else {
    // Every id but the two above lands here; the lookup in HandleSelectDefinitionFile lets only
    // the table's ids through, which leaves IDM_SELECT_MTL.
    ReadMachineFile();
    // The attachments change the tool's outline and profile.
    SelectTool(gCurrentToolNo, 1, 0);
    // Comes second so that the selection made with the grid's pitch is the one left in force.
    SelectTool(gCurrentToolNo, 0, gWorkPitch);
    if (gSyncPlugin.module) DrawInfoPanelOnView();
    UpdateMainTitle(window);
    PlayWorkset();
    RepaintToolBrowser();
    RedrawTool();
  }
}

// ---- selections ----

// The value each id of a selection stands for.
struct Choice {
  int id;
  int32_t value;
};

// An unlisted id yields the first entry's value, so the list must not be empty and its first entry
// should be the harmless one. With the rapid check's list, IDM_RAPID_CHECK_PAUSE gives 2 and an
// unknown id gives 0, the value for off.
int32_t ValueOf(const Choice *choices, int count, int id) {
  for (int i = 0; i < count; i++)
    if (choices[i].id == id) return choices[i].value;
  return choices[0].value;
}

// Taking the array by reference lets the compiler deduce N, five for the arbor check, so the count
// cannot drift from the list when a choice is added.
template <int N>
int SelectCheckMode(WindowHandle window, int32_t *mode, const Choice (&choices)[N], int id) {
  *mode = ValueOf(choices, N, id);
  UpdateMenuChecks(gMainMenu);
  UpdateMainTitle(window);
  ReportCommandDone();
  return 0;
}

// The end of every toggle and selection.
int MenuRefreshed() {
  // Callers change their flag before coming here, since the check marks are set from the globals.
  UpdateMenuChecks(gMainMenu);
  ReportCommandDone();
  return 0;
}

// Any nonzero value counts as on: 0 becomes 1, while 1 or 2 becomes 0.
void Flip(int32_t *flag) { *flag = *flag ? 0 : 1; }

int Toggled(int32_t *flag) {
  Flip(flag);
  return MenuRefreshed();
}

int OptionDialog(WindowHandle window, int32_t dialogId) { return Reported(gSettingsDialogs.option(window, dialogId)); }

}  // namespace

// The path comes from the dialog, or is already in place when gFileCommandBusy is set. The file is
// then read and shown, and the status left by the read decides the report. An unknown id returns
// with no report.
int HandleSelectDefinitionFile(WindowHandle window, int id, intptr_t) {
  const DefinitionFile *file = FindDefinitionFile(id);
  if (!file) return 0;
  int take = 0;
  if (gFileCommandBusy) {
    Call(gCommandHooks.bringToFront);
    take = 1;
  } else {
    take = ShowOpenFileDialog(window, file->kind, file->folder, file->path);
  }
  // Cleared before the cancel test, so both outcomes leave the next file command asking for its
  // path again.
  gFileCommandBusy = 0;
  if (!take) {
    Cancelled();
    return 0;
  }
  TakeDefinitionFile(window, id);
  // By now the windows have been redrawn, also after a failed read; the status only decides which
  // outcome is reported.
  if (*file->status == -1)
    ReportCommandFailed("%s: %s", Pick("cannot read", "読めません"), file->path);
  else
    ReportCommandDone();
  return 0;
}

// Works in both directions: switching on defines the tool from the plug-in's file, switching off
// reads the tool table again. The browser and the drawn tool follow in either case.
int HandleDisableNcCom(WindowHandle window, int, intptr_t) {
  Flip(&gNcComEnabled);
  UpdateMenuChecks(gMainMenu);
  if (gNcComEnabled) {
    DefineToolFromPluginFile();
  } else {
    // The plug-in's tools give way to the table's again.
    ReadToolTable();
    gFileCommandBusy = 0;
    UpdateMainTitle(window);
  }
  RepaintToolBrowser();
  RedrawTool();
  ReportCommandDone();
  return 0;
}

int HandlePitch(WindowHandle window, int, intptr_t) {
  int ok = gSettingsDialogs.option(window, DLG_PITCH);
  if (ok) {
    // After OK the pitch is first offered to an empty work. The message appears only if that was
    // not possible and the new setting really differs: a grid at 0.5 with a setting of 0.25 brings
    // it up, a setting of 0.5 does not.
    if (!ApplyPitchToEmptyWork() && gWorkPitch != gWorkPitchSetting) {
      // The grid keeps its pitch until the work is defined again.
      ShowMessageOrLog("PAXLOM2000",
                       Pick("Work pitch is reflected, When redefining work.", "被切削材の精度は、再定義時に反映されます。"),
                       MSGBOX_OK | MSGBOX_TOPMOST);
    }
  }
  char text[64];
  // Shows the grid's own pitch, not the setting, so a change still waiting for a new work is not
  // displayed as if it applied. A pitch of 0.5 prints as 0.500.
  snprintf(text, sizeof text, Pick("\tPitch:%5.3f\t", "\t精度:%5.3f\t"), gWorkPitch);
  // Runs after Cancel too, or the clicked box would stay pressed.
  DrawRaised(gPanelRectsWorkValues[0], text);
  return Reported(ok);
}

int HandleControlPoint(WindowHandle window, int, intptr_t) {
  // The dialog works on a copy, so Cancel leaves the control point untouched.
  double point[3] = {gControlPoint[0], gControlPoint[1], gControlPoint[2]};
  int ok = ShowControlPointDialog(window, point);
  if (ok) {
    for (int a = 0; a < 3; a++) gControlPoint[a] = point[a];
    SetWaitCursor(1);
    OnViewDc([](void *) { DrawPositionPanel(1); }, nullptr);
    // The saved picture has to go back before the tool or triad is drawn; copied later, it would
    // cover them.
    Call(gSettingsCommandHooks.restoreViewPicture);
    if (gWorkState != 0 && gToolDisplay)
      Call(gCommandHooks.redrawToolAtControlPoint);  // the triad with it
    else
      Call(gSettingsCommandHooks.drawTriad);
    SetWaitCursor(0);
  }
  DrawRaised(gPanelRectControlPoint, Pick("\tControl Point", "\t制御点座標値"));
  return Reported(ok);
}

int HandleAutoResize(WindowHandle window, int, intptr_t) { return OptionDialog(window, DLG_AUTO_RESIZE); }
int HandleStartupState(WindowHandle window, int, intptr_t) { return OptionDialog(window, DLG_STARTUP_STATE); }
int HandleExpandRate(WindowHandle window, int, intptr_t) { return OptionDialog(window, DLG_EXPAND_RATE); }
int HandleBlockSkip(WindowHandle window, int, intptr_t) { return OptionDialog(window, DLG_BLOCK_SKIP); }

int HandleOffsetTable(WindowHandle window, int id, intptr_t) {
  int heights = id == IDM_H_OFFSETS;
  // The panel's D box posts this also while a run is paused (its menu item
  // is grey then): the run goes on with the radius offsets it has.
  if (!heights && RefuseWorkChangeDuringRun()) {
    // This early return skips the drawing at the end, so the box must be raised here as well.
    DrawRaised(gPanelRectDCode, Pick("\tD-Code", "\t径補正値"));
    return 0;
  }
  // Both tables share one dialog id, so the kind has to be set before the dialog opens: 1 for H, 0
  // for D.
  gOffsetTableKind = heights ? 1 : 0;
  int ok = gSettingsDialogs.offset(window, DLG_TOOL_OFFSETS);
  if (heights)
    DrawRaised(gPanelRectHCode, Pick("\tH-Code", "\t長補正値"));
  else
    DrawRaised(gPanelRectDCode, Pick("\tD-Code", "\t径補正値"));
  return Reported(ok);
}

int HandleWorkCoordinates(WindowHandle window, int, intptr_t) {
  int ok = gSettingsDialogs.offset(window, DLG_WORK_COORDINATES);
  DrawRaised(gPanelRectWorkpiece, Pick("\tWorkpiece", "\tﾜｰｸ座標"));
  return Reported(ok);
}

int HandleColorSettings(WindowHandle window, int, intptr_t) {
  if (!gSettingsDialogs.color(window, DLG_COLOR_SETTINGS)) {
    Cancelled();
    return 0;
  }
  RerenderView();
  SetWaitCursor(0);
  PlayWorkset();
  ReportCommandDone();
  return 0;
}

int HandleDiscoloration(WindowHandle window, int, intptr_t) {
  if (!gSettingsDialogs.color(window, DLG_DISCOLORATION)) {
    Cancelled();
    return 0;
  }
  // An empty range would colour nothing: the view stays as it is.
  if (gDiscolorationUpper >= gDiscolorationLower) {
    // Equal limits still count as a range: 5 and 5 redraw the view, an upper limit of 4 with a
    // lower one of 5 does not.
    RerenderView();
    SetWaitCursor(0);
    PlayWorkset();
  }
  ReportCommandDone();
  return 0;
}

// The palette and the browser toggle from what is on the screen: the
// start-up dialog sets their flags for the next start and leaves the
// windows as they are, so a flipped flag could show what is shown already.
int HandleShowCommandMenu(WindowHandle, int, intptr_t) {
  // Suppose the flag is 1 but the palette is hidden: shown is 0, the flag becomes 1 and the
  // palette appears, where a plain flip would have hidden it again. Without the hook the flag
  // itself has to serve.
  const int shown =
      gSettingsCommandHooks.isCommandMenuShown ? gSettingsCommandHooks.isCommandMenuShown() : gShowCommandMenu;
  gShowCommandMenu = shown ? 0 : 1;
  if (gSettingsCommandHooks.showCommandMenu) gSettingsCommandHooks.showCommandMenu(gShowCommandMenu);
  return MenuRefreshed();
}

int HandleShowToolDialog(WindowHandle, int, intptr_t) {
  const int shown =
      gSettingsCommandHooks.isToolBrowserShown ? gSettingsCommandHooks.isToolBrowserShown() : gShowToolDialog;
  gShowToolDialog = shown ? 0 : 1;
  if (gSettingsCommandHooks.showToolBrowser) gSettingsCommandHooks.showToolBrowser(gShowToolDialog);
  return MenuRefreshed();
}

int HandleSound(WindowHandle, int, intptr_t) {
  Flip(&gSoundOn);
  if (gSoundOn)
    LoadSounds();
  else
    StopSounds();  // a looping sound too
  return MenuRefreshed();
}

int HandlePathToggle(WindowHandle, int id, intptr_t) {
  if (id == IDM_PATH_WHILE_CUTTING) return Toggled(&gPathWhileCutting);
  if (id == IDM_PATH_WITH_RESULT) return Toggled(&gPathWithResult);
  // Any other id ends up here, so a further path command needs its own test above.
  return Toggled(&gConstructionPointDisplay);
}

int HandleShowAxes(WindowHandle, int, intptr_t) {
  if (gBasicAxis == 1) {
    gBasicAxis = 0;
    Call(gSettingsCommandHooks.restoreViewPicture);  // the picture without the axes
  } else {
    // The axes go straight onto the view and are not in the off-screen picture, so no re-render is
    // needed.
    gBasicAxis = 1;
    Call(gSettingsCommandHooks.drawAxes);
  }
  return MenuRefreshed();
}

int HandleShowProgress(WindowHandle, int, intptr_t) {
  Flip(&gProgressBar);
  // Only switching off acts at once; switching on opens no window here.
  if (!gProgressBar) CloseProgressWindow();
  return MenuRefreshed();
}

int HandleShowBoundaryBox(WindowHandle, int, intptr_t) { return Toggled(&gBoundaryBox); }

int HandleMesh(WindowHandle, int, intptr_t) {
  Flip(&gMeshMode);
  if (gWorkState != 0) {
    SetWaitCursor(1);
    RerenderView();
    SetWaitCursor(0);
  }
  return MenuRefreshed();
}

int HandleOptimizeDrawing(WindowHandle, int, intptr_t) {
  Flip(&gOptimizeDrawing);
  if (gWorkState != 0) {
    SetWaitCursor(1);
    // RerenderView only sets flags and asks for a repaint, so the step, the visible part and the
    // projection must be brought up to date first, in this order.
    ComputeDrawStep(1);
    ComputeVisibleSubgrid();
    ProjectGridToScreen();
    RerenderView();
    SetWaitCursor(0);
  }
  return MenuRefreshed();
}

int HandleColorMode(WindowHandle window, int id, intptr_t) {
  int32_t mode = id == IDM_COLOR_BY_DIRECTION ? COLOR_MODE_CUT_SIDE : COLOR_MODE_TOOL_PEN;
  if (gColorMode != mode) {
    SetWaitCursor(1);
    gColorMode = mode;
    // Has to follow the new mode and precede the render: the ramp colours depend on the mode, and
    // the render should find the new brushes.
    Call(gSettingsCommandHooks.rebuildPenBrushes);
    if (gWorkState != 0) {
      RerenderView();
      PlayWorkset();
    }
    SetWaitCursor(0);
    UpdateMenuChecks(gMainMenu);
    // Only the pen colours can be stripped; without a work its commands stay grey.
    if (gWorkState != 0) EnableWorkEditMenus(gMainMenu);
    UpdateMainTitle(window);
  }
  ReportCommandDone();
  return 0;
}

int HandleDifferenceMode(WindowHandle, int id, intptr_t) {
  if (id == IDM_DIFFERENCE_TEMPORARY) {
    // Going back to temporary changes only the flag; the picture on the screen is left alone.
    if (gDifferenceMode == 1) gDifferenceMode = 0;
  } else if (gDifferenceMode == 0) {
    gDifferenceMode = 1;
    if (gDifferenceShown > 0) RerenderView();
  }
  return MenuRefreshed();
}

int HandleRapidCheck(WindowHandle window, int id, intptr_t) {
  static const Choice kChoices[] = {
      {IDM_RAPID_CHECK_OFF, 0}, {IDM_RAPID_CHECK_ABORT, 1}, {IDM_RAPID_CHECK_PAUSE, 2}};
  return SelectCheckMode(window, &gRapidCutCheck, kChoices, id);
}

int HandleArborCheck(WindowHandle window, int id, intptr_t) {
  // The numbers are not shared between checks: ABORT is 3 here because FORCE takes 2, but it is 1
  // for the rapid check and 2 for the flute and chip checks.
  static const Choice kChoices[] = {{IDM_ARBOR_CHECK_OFF, 0},
                                    {IDM_ARBOR_CHECK_COMPUTE, 1},
                                    {IDM_ARBOR_CHECK_FORCE, 2},
                                    {IDM_ARBOR_CHECK_ABORT, 3},
                                    {IDM_ARBOR_CHECK_PAUSE, 4}};
  return SelectCheckMode(window, &gArborCheck, kChoices, id);
}

int HandleFluteCheck(WindowHandle window, int id, intptr_t) {
  static const Choice kChoices[] = {{IDM_FLUTE_CHECK_OFF, 0},
                                    {IDM_FLUTE_CHECK_COMPUTE, 1},
                                    {IDM_FLUTE_CHECK_ABORT, 2},
                                    {IDM_FLUTE_CHECK_PAUSE, 3}};
  // The flute choices are kept in gHeightCheck, despite the different name.
  return SelectCheckMode(window, &gHeightCheck, kChoices, id);
}

int HandleChipCheck(WindowHandle window, int id, intptr_t) {
  static const Choice kChoices[] = {{IDM_CHIP_CHECK_OFF, 0},
                                    {IDM_CHIP_CHECK_COMPUTE, 1},
                                    {IDM_CHIP_CHECK_ABORT, 2},
                                    {IDM_CHIP_CHECK_PAUSE, 3}};
  return SelectCheckMode(window, &gChipWidthCheck, kChoices, id);
}

int HandleStopOption(WindowHandle, int id, intptr_t) {
  // Relies on the stop ids being consecutive and in the order of the option's values:
  // IDM_STOP_NONE gives 0, the id after it 1.
  gStopOption = id - IDM_STOP_NONE;
  OnViewDc([](void *) { DrawRunModeButtons(); }, nullptr);
  return MenuRefreshed();
}

int HandleSaveLevel(WindowHandle, int id, intptr_t) {
  gDmfSaveLevel = id - IDM_SAVE_LEVEL_1 + 1;
  return MenuRefreshed();
}

int HandleDataLevel(WindowHandle, int id, intptr_t) {
  // Levels 1 and 2 keep the reference layer, levels 1 and 3 the line numbers. Level 2 thus gives 1
  // and 0, level 3 gives 0 and 1, and level 4 drops both.
  int level = id - IDM_DATA_LEVEL_1 + 1;
  gKeepReferenceLayer = level <= 2 ? 1 : 0;
  gKeepLineNumberLayer = level % 2;
  // The removed volume is measured against the snapshot, which only the
  // reference layer holds.
  EnableMenuCommand(gMainMenu, IDM_REMOVED_VOLUME, gKeepReferenceLayer);
  // At levels 2 and 4, whatever mouse mode was active goes back to rotating.
  if (!gKeepLineNumberLayer) gMouseMode = MOUSE_MODE_ROTATE;
  return MenuRefreshed();
}
