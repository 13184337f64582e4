// Reads one text line of a definition file, whatever its length, so that no
// reader has to split or overrun a fixed buffer (the tool table and arbor
// file readers), and steps over a UTF-8 mark at a file's start (every
// definition reader).
#ifndef PAXLOM_DEFS_LINE_READER_H
#define PAXLOM_DEFS_LINE_READER_H

#include <cstdio>
#include <string>

// Longest line a reader takes; a longer one is skipped as a whole.
enum { DEFINITION_LINE_MAX = 65535 };

// The next line with its "\n" (none on a last line without one); 1 read, 0 at
// the end of the file. A NUL byte ends the line's text for the field
// functions, like any C string.
int ReadDefinitionLine(FILE *file, std::string *line);

// Steps over the UTF-8 mark (EF BB BF) that some editors put at the start
// of a file, so that the first line is read as written; any other start
// is left as it is. Call it right after the open.
void SkipUtf8Mark(FILE *file);

// 1 when text starts with a UTF-16 mark of either byte order (Notepad's
// "Unicode").
int StartsWithUtf16Mark(const char *text, size_t size);

// Opens a text file for reading by its bytes; null when it does not open or
// is UTF-16, whose lines read as bytes are cut at every NUL.
FILE *OpenByteTextFile(const char *path);

// Opens a definition file for its reader, past a UTF-8 mark; null when it
// does not open or is UTF-16: the readers take byte text only, and UTF-16
// read as bytes gives lines cut at every NUL, that is the defaults without
// a word.
FILE *OpenDefinitionFile(const char *path);

// 1 when text begins with key, compared without regard to ASCII case.
int StartsWithKey(const char *text, const char *key);

// A number truncated toward zero like a C cast, but defined for every
// input: NaN gives 0, values beyond the int range the nearest end.
int TruncateToInt(double value);

#endif
