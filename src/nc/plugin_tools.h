// Tool records and the plug-ins' flat argument lists. Tools that come with
// an NC file of a read plug-in's own format: the plug-in is opened for the
// run or the data check, may describe the tool it cuts with (it becomes the
// temporary tool 0 and the current tool) and may give the start point. Also
// the conversion of the argument lists both ways, used by these, by the
// tools of NC comments and of the NC file (comment_tools.cpp) and by the
// simulation plug-ins, and the completion of the sizes that follow from a
// tool's kind.
#ifndef PAXLOM_NC_PLUGIN_TOOLS_H
#define PAXLOM_NC_PLUGIN_TOOLS_H

#include <cstdint>

#include "defs/tool_table.h"

// The marker of a shift that a plug-in did not give.
const float PLUGIN_NO_SHIFT = -0.0123f;

// PXREADOPEN with the NC path, then the tool (PXREADTOOL, PXREADTOOLLEN,
// PXREADARBOR) and the start point (PXREADSTARTPOINT) when the active read
// plug-in has those entries. Nothing without an active read plug-in.
void DefineToolFromPathReader();

// The plug-in's argument slots into the record, whose kind is the code the
// plug-in gave: radii (corner, second corner), angles (bottom angle, tip
// diameter), side (side angle, upper diameter), values (vertical value and
// the extra values). The codes 1000, 1100 and 100 + kind carry the tip and
// upper diameters; kind 7 (T-THROW) becomes a flat, ball or bull-nose tool by
// its corner radius.
void ToolRecordFromPluginArgs(ToolRecord *tool, const float radii[2], const float angles[2], const float side[2],
                              const float values[2]);
// Shank diameter, and for LENGTH3 the neck and taper angles.
void ToolLengthRecordFromPluginArgs(ToolLengthRecord *length, const float values[3]);
// The other way, for the entries that take a tool (the comment and file
// tools, GETTOOL and GETTOOLLEN of the sim plug-ins): a record as the
// argument slots. The kind is 100 + kind when an upper diameter is given
// (side[1]); the slots a kind has no use for are 0 (kind 7 alone carries a
// second radius and two extra values); there is no slot for a tip diameter.
struct PluginToolArgs {
  int32_t kind;
  float diameter, radii[2], cornerCentreRadius, cornerCentreHeight, bottomAngle, side[2], values[2];
  float cuttingLength;
};
void ToolRecordToPluginArgs(const ToolRecord &tool, PluginToolArgs *args);
struct PluginToolLengthArgs {
  int32_t kind;
  float length, neckLength, taperLength, values[3];
};
void ToolLengthRecordToPluginArgs(const ToolLengthRecord &length, PluginToolLengthArgs *args);
// The sizes that follow from the kind: corner-centre height and radius of
// ball, bull-nose and radius mills, the diameter of a taper ball and the
// upper diameter of tapered cutters.
void CompleteToolGeometry(ToolRecord *tool);

#endif
