// Readers of the address words of an NC block (a letter and the number
// behind it) and the conversion of lengths to whole NC units.
//
// Every reader takes the position of the first character after the letter.
// A number written without "." is scaled as each reader says (NC units,
// thousandths or a divisor); one written with "." is taken as written. The
// interpreter calls these; they hold no state.
#ifndef PAXLOM_NC_NC_WORDS_H
#define PAXLOM_NC_NC_WORDS_H

#include <cstdint>

// HEIDENHAIN and Sinumerik: ";" makes the rest of the line a comment, and
// ends the word before it.
int32_t SemicolonStartsComment();

// atoi of the word; the position moves to the next letter, "(" or line end,
// or to the end of the block when the word has no number at all.
void ReadIntWord(int32_t *position, const char *block, int32_t *out);
// These three leave the position on the number.
void ReadRealWordMilli(int32_t *position, const char *block, double *out);
void ReadRealWordMode(int32_t *position, const char *block, double *out);
void ReadRealWordDivided(int32_t *position, const char *block, int32_t divisor, double *out);
// These two move the position past the number text.
void ReadCoordinateWord(int32_t *position, const char *block, double *out);
void ReadPlainRealWord(int32_t *position, const char *block, double *out);

// The position after the character at position: a double-byte character of
// the system code page (Japanese text outside a comment) is passed over
// whole, so that its second byte is never taken for a letter.
int32_t NextCharPosition(const char *block, int32_t position);

// To the character after the next ")", or the end of the block.
void SkipComment(int32_t *position, const char *block);
// Skips blanks and tabs after p; the first other character when it is c,
// else null.
const char *FindNextNonBlank(const char *p, char c);
// First defined tool 1..gMaxMagazine whose name has exactly length bytes and
// equals name ignoring case; 0 when none.
int32_t FindToolByName(const char *name, int32_t length);
// length x gUnitsPerMm rounded half away from zero.
int32_t ToNcUnits(double length);

#endif
