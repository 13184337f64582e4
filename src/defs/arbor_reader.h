// Arbor (tool holder) profiles: the grammar of the "ARBOR", "ARBOR2" and
// "ARBOR3" lines, shared by the tool table's header and tool blocks, and the
// reader of arbor files (ATL) that hold one such line.
#ifndef PAXLOM_DEFS_ARBOR_READER_H
#define PAXLOM_DEFS_ARBOR_READER_H

#include <cstddef>

#include "defs/tool_table.h"

// Reads the values of a profile line of the given ArborKind into the record,
// searching the first value from `position`: pairs of diameter and length
// ("ARBOR", "ARBOR2") or a base diameter and triples of length, code and end
// diameter ("ARBOR3"), at most ten. Sets kind and stepCount; `present` is the
// caller's.
void ReadArborProfile(const char *line, int position, int kind, ArborRecord *record);

// If the line starts with a profile key, its ArborKind and the position after
// the key; else -1.
int MatchArborKey(const char *line, int position, int *keyEnd);

// Reads the arbor file into the record (cleared first; present 0 when the
// file is missing or holds no profile line). A name without "\" is completed
// in place with the tool table's directory. For gDefaultArbor it also sets
// gArborFileTime and gArborFileStatus (1 read, -1 missing). Returns 0 when
// the file could not be opened, else 1.
int ReadArborFile(char *name, size_t capacity, ArborRecord *record);

#endif
