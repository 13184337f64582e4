// Field functions that take a definition-file line apart, and the file and
// path functions every subsystem uses.
//
// A field function works on one zero-terminated line and a position (an index
// into it) that the caller keeps from field to field. The number readers
// leave the position at the first character of the number they read, so the
// next "," or ";" search starts inside that number.
#ifndef PAXLOM_DEFS_TEXT_FIELDS_H
#define PAXLOM_DEFS_TEXT_FIELDS_H

#include <cstddef>
#include <cstdio>

// Advances over blanks and "=" (not tabs).
void SkipBlanksAndEquals(int *position, const char *line);
// Advances over blanks, tabs, "=" and the full-width blank (0x81 0x40).
void SkipFieldSeparators(int *position, const char *line);

// The number starting at the first of "1234567890-.\n" at or after the
// position; 0 (position left) when there is none.
void ReadFloatField(int *position, const char *line, float *value);
void ReadDoubleField(int *position, const char *line, double *value);
// The number after the next ","; 0 (position left) when there is no comma.
void ReadNextFloatField(int *position, const char *line, float *value);
void ReadNextDoubleField(int *position, const char *line, double *value);
// The optional second value behind a ";" ("10;12"); 0 when absent or when a
// "," comes first.
void ReadSemicolonFloat(int *position, const char *line, float *value);

// Reads a "quoted" text into a new heap string (free it with free). Frees the
// string *name held before. On a missing quote *name becomes null and the
// position moves to the next blank or tab, or the line's end.
void ReadQuotedName(int *position, const char *line, char **name);

// The last occurrence of the single-byte character, skipping the trail bytes
// of double-byte characters; null when there is none.
const char *FindLastCharDbcs(const char *text, char c);

// 1 when the name holds a real "\" (not a Shift-JIS trail byte), so it
// names a folder and is not looked for in the data folders.
int HasFolderPart(const char *name);

// The length of the text's first characters that fit in limit bytes,
// never ending between the two bytes of a Shift-JIS character.
size_t WholeCharsLength(const char *text, size_t length, size_t limit);

// 1 when the text ends in a real "\" (a Shift-JIS trail byte 0x5C is none).
int EndsWithBackslash(const char *text);

// 1 when the name ends in the suffix, compared without regard to ASCII case.
int HasSuffixNoCase(const char *name, const char *suffix);

// 1 when the first n bytes of a and b are the same text without regard to
// ASCII case; the bytes of a double-byte character must match exactly.
int SameTextNoCaseDbcs(const char *a, const char *b, size_t n);

// directory + "\" + name (no doubled "\"; the name alone for an empty
// directory). 1 done, 0 when the result does not fit (result left empty).
int JoinPath(const char *directory, const char *name, char *result, size_t capacity);

// The full path of a data file: a name with "\" is made absolute and taken as
// it is; otherwise the first that opens of directory\name, the name in the
// current folder and (untested) the program folder's. 1 done, 0 when it does
// not fit (result left empty).
int ResolveDataFilePath(const char *directory, const char *name, char *result, size_t capacity);
// What to tell the user of a data file that cannot be read: a name without
// a folder that the lookup found nowhere, as given (its path is only the
// last place tried, the program folder); otherwise the path.
const char *ChooseUnreadFileName(const char *name, const char *path);

// Each component replaced by its listed (long) name. 1 done, 0 when the path
// does not exist or the result does not fit (result untouched then).
int GetLongPath(const char *path, char *result, size_t capacity);

// Formats one double with a printf format into at most capacity bytes
// (terminator included). Returns the characters written.
int FormatString(char *buffer, size_t capacity, const char *format, double value);

// Opens a file with the C library; null when it cannot be opened.
FILE *OpenFileStream(const char *path, const char *mode);

// The directory of the program file with a trailing "\" (set by the settings
// reader).
extern char gProgramDir[260];

#endif
