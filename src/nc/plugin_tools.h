// Tools that come with an NC file of a read plug-in's own format: the
// plug-in is opened for the run or the data check, may describe the tool it
// cuts with (it becomes the temporary tool 0 and the current tool) and may
// give the start point. Also the conversion of a plug-in's flat argument
// lists into a tool record and the completion of the sizes that follow from
// a tool's kind.
//
// The tools of NC comments and of the pxnccom plug-in are not built yet
// (DefineToolFromComment, nc/pending_ncread.h).
#ifndef PAXLOM_NC_PLUGIN_TOOLS_H
#define PAXLOM_NC_PLUGIN_TOOLS_H

#include "defs/tool_table.h"

// The marker of a shift that a plug-in did not give.
const float PLUGIN_NO_SHIFT = -0.0123f;

// PXREADOPEN with the NC path, then the tool (PXREADTOOL, PXREADTOOLLEN,
// PXREADARBOR) and the start point (PXREADSTARTPOINT) when the active read
// plug-in has those entries. Nothing without an active read plug-in.
void DefineToolFromPathReader();

// The plug-in's argument slots into the record: radii (corner, second
// corner), angles (bottom angle, tip diameter), side (side angle, upper
// diameter), values (vertical value and the extra values). The kind codes
// 1000, 1100 and 100 + kind carry the tip and upper diameters; kind 7
// (T-THROW) becomes a flat, ball or bull-nose tool by its corner radius.
void ToolRecordFromPluginArgs(ToolRecord *tool, const float radii[2], const float angles[2], const float side[2],
                              const float values[2]);
// Shank diameter, and for LENGTH3 the neck and taper angles.
void ToolLengthRecordFromPluginArgs(ToolLengthRecord *length, const float values[3]);

// The other way, for the sim plug-ins' GETTOOL and GETTOOLLEN: a record as
// the argument slots. The kind is 100 + kind when an upper diameter is
// given (side[1]); the entries have no slot for a tip diameter.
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
