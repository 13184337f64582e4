// The tool table file (TTL) reader: the header's default arbor, then one
// block per magazine pocket with shape, length, arbor, shift, pen, load
// limits and optimised feeds. Called at start, on the re-read command and by
// the change watch; the system never writes the file. The helpers below are
// also used by the NC interpreter's tool definitions.
#ifndef PAXLOM_DEFS_TOOL_READER_H
#define PAXLOM_DEFS_TOOL_READER_H

// Reads gToolTablePath into the tool table and makes gCurrentToolNo current.
// A missing file leaves a cleared table, no current tool and status -1.
void ReadToolTable();

// The holder file that the last read named for tool n (the header's default
// or the tool's own ATL item) and found nowhere, so that the tool has no
// holder; null when the tool has its holder, none was named, or the tool has
// no length (and so no holder anyway).
const char *MissingArborFileOfTool(int n);

// Clamps a tapered cutter's upper diameter between the diameter where the
// side line leaves the corner arc and the side line's diameter at height h.
void ClampTaperUpperDiameter(float d, float r, float alpha, float beta, float h, float *upper);
// Radial distance of a radius mill's concave arc centre.
float RadiusMillCentreOffset(float d, float r, float f);
// value percent of the cross-section of diameter d, in place.
void PercentOfToolSection(float *value, float d);
// 1 when the text holds "%" and "," and the first "%" comes first.
int PercentBeforeComma(const char *text);

#endif
