// Files dropped on the main window. They are sorted by suffix and handed to
// the menu's own commands in a fixed order, whatever the order of the drop:
// machine, controller and tool definitions first, then the colour file, the
// work model and last the NC program, so that the NC selection sees the new
// tables and the new work. At most one file of each kind is taken, the first
// in drop order.
//
// The window side (main_window_input_win.cpp) fetches the names from the
// drop (long forms, shortcuts resolved) and fills the hooks; the sorting and
// the commands are here, so they are tested natively.
#ifndef PAXLOM_MAINWND_DROP_FILES_H
#define PAXLOM_MAINWND_DROP_FILES_H

#include <cstdint>

struct CommandLineEnvironment;

enum DropKind {
  DROP_MACHINE = 0,  // ".MTL"
  DROP_CONTROLLER,   // ".CTL"
  DROP_TOOL_TABLE,   // ".TTL"
  DROP_COLORS,       // ".CTC"
  DROP_WORK,         // ".DMF", ".DMFZ", ".STL" or a load plug-in's suffix
  DROP_NC,           // anything else
  DROP_KIND_COUNT
};

// The longest name a drop hands over (the path globals' limit).
enum { DROP_NAME_CAPACITY = 256 };

// The kind of a dropped file by its suffix, compared without regard to case.
int ClassifyDroppedFile(const char *name, const CommandLineEnvironment *env);

// Every entry may be null (nothing happens, Ctrl counts as not held).
struct DropHooks {
  int (*ctrlDown)();         // Ctrl held now
  void (*applyColors)();     // the colours just read become the active ones
  void (*rerenderView)();    // the view drawn again and its cursor set
};
extern DropHooks gDropHooks;

extern int32_t gDroppedWorkLoaded;  // a work model of this drop was sent to be loaded

// Takes the files of one drop (names in drop order). A name too long for
// the path globals is not taken; the user is told. Ends with
// gDroppedWorkLoaded back at 0.
void TakeDroppedFiles(const char *const *names, int count, const CommandLineEnvironment *env);

#endif
