// Tools that the NC program describes itself: in comments that the pxnccom
// plug-in understands (asked for each comment of a block), or in the NC file
// as a whole (the plug-in's file entries, asked when the file is taken).
// Such a tool becomes the temporary tool 0 of the tool table and the current
// tool. The plug-in is reached through its slot; without it, or while the
// user has disabled it, nothing is asked. The conversions of the plug-in's
// argument lists are in plugin_tools.h.
#ifndef PAXLOM_NC_COMMENT_TOOLS_H
#define PAXLOM_NC_COMMENT_TOOLS_H

#include <cstdint>

// The menu's toggle: comment and file tools are asked for (default 1).
extern int32_t gNcComEnabled;
// The current tool is the temporary tool 0 (also set when a read plug-in
// reports a tool change).
extern int32_t gTempTool;
// A file tool was taken: ResetNcState keeps tool 0 ...
extern int32_t gTempToolKept;
// ... and tool 0 is marked as that file tool for the tool table reader and
// the main window.
extern int32_t gTempToolIsFileTool;

// Last status of each comment entry; 2 stops that entry asking.
enum NcComEntry { NCCOM_TOOL = 0, NCCOM_TOOLLEN = 1, NCCOM_ARBOR = 2, NCCOM_ENTRIES = 3 };
extern int32_t gNcComStatus[NCCOM_ENTRIES];

// The comment of the block in gBlockText: PXNCCOMTOOL, PXNCCOMTOOLLEN and
// PXNCCOMARBOR with the whole block; a status above 0 takes what the entry
// gave into tool 0, and a tool taken becomes the current tool.
void DefineToolFromComment();
// The same with the file entries (PXNCCOMTOOLF ...) on gNcFilePath; a tool
// taken is kept across runs (gTempToolKept).
void DefineToolFromPluginFile();

// Before a run: every comment entry asks again.
void ResetNcComStatuses();
// Back to the start values (tests).
void ResetCommentToolState();

#endif
