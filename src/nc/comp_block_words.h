// The M, T and S words and the dwells of the blocks cutter compensation
// reads ahead. They act with their own block, not when compensation reads
// it: a spindle stop read ahead must not stop the spindle under the element
// still being cut, the optimised NC output writes each M line where the
// program has it, and the data check counts each dwell.
//
// A block compensation reads keeps its words and the spindle and tool
// selection they set; the state in force stays that of the moves handed out
// until the block's turn comes. A block that moves gets its words with its
// first move; a block that gives no move of its own gets a call without a
// move, as a block read normally does (with "PRE READ" the look-ahead's step
// to the block is that call).
#ifndef PAXLOM_NC_COMP_BLOCK_WORDS_H
#define PAXLOM_NC_COMP_BLOCK_WORDS_H

#include <cstdint>

// Before compensation interprets a block: the state in force is noted.
void NoteWordsInForce();
// After it interpreted block `seq`: the block's words wait for their turn
// and the state in force is put back. Also for the start-up block, whose
// words were read on the normal road (nothing to put back then).
void KeepCompBlockWords(int32_t seq);
// The call hands out a move (or the step to a block) of block `seq`: the
// words of the blocks up to it act; without any, the block's words are none.
void ActCompBlockWords(int32_t seq);
// 1 when a block without a move of its own comes before the next move.
int32_t HasWaitingBlockWords();
// Serves such a block as a call without a move (1), or does nothing (0).
int32_t ServeWaitingBlockWords();
void ResetCompBlockWords();

#endif
