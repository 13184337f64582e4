// Text rules of the controller definition applied to each NC block before it
// is interpreted: REPLACE rewrites the text, CODE CHECK rejects characters
// and doubled decimal points, OPTIONAL BLOCK SKIP drops "/" blocks, and the
// stop test decides whether a run pauses before a block. The block reader
// calls the first three; the run loop asks IsStopAtCurrentBlock.
#ifndef PAXLOM_NC_BLOCK_FILTER_H
#define PAXLOM_NC_BLOCK_FILTER_H

#include <cstdint>

enum { REPLACE_HITS_MAX = 30 };

extern int32_t gNcErrorColumn;  // 1-based column of a CODE CHECK error
extern char gNcErrorChar;
// The second byte when the refused character is a double-byte one, else 0.
extern char gNcErrorTrail;

// Applies every rule to one line held in a buffer of BLOCK_TEXT_SIZE bytes
// and updates the length. A replacement that would leave no room for the
// line end in the buffer is not made.
void ApplyReplaceRules(int32_t *length, char *text);
// Replaces fromLength characters at `at` by the replacement, keeping the
// rest of the line; the caller makes sure the result fits.
void ReplaceTextInLine(char *at, int32_t fromLength, const char *to, int32_t toLength);
// 1 = error (gNcErrorCode 4 or 5, column and character set), 0 = clean.
int32_t CheckBlockCharacters(const char *text, int32_t *column);
// 1 = skip gBlockText.
int32_t IsBlockSkipped();
// 1 = stop before this block.
int32_t IsStopBlock(const char *text);
int32_t IsStopAtCurrentBlock();

#endif
