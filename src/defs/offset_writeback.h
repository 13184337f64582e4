// Writes the offset memories back into the controller file after the user
// edited them: the "MEMORY" lines of the kind being saved are brought in
// line with the tables in memory (replaced, or dropped when the entry is
// empty), entries that have no line yet are appended, and every other byte
// of the file stays as it was, so the next read gives the edited values.
//
// The file is replaced in one step from a temporary beside it, after its
// previous contents were saved under the same name with ".bak" appended.
// A save that fails leaves the file untouched and says so in a message box
// (kept for the job's log in an unattended run). Called by the offset
// dialogs and the synchronisation plug-in's GET.
#ifndef PAXLOM_DEFS_OFFSET_WRITEBACK_H
#define PAXLOM_DEFS_OFFSET_WRITEBACK_H

// kind 0 the D offsets, 1 the H offsets. 1 saved, 0 failed (file unchanged).
int SaveToolOffsetMemory(int kind);
// Work offsets 1-200 (the external offset is never written). 1 saved, 0
// failed.
int SaveWorkOffsetMemory();

#endif
