// The move generator fuzzer's kept inputs, replayed under the sanitizers:
// compensation with the words and dwells of the blocks it reads ahead,
// canned cycles under a rotation, split rapids, reference returns and frame
// changes while compensation runs, on both roads.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzMoveGen
#include "../../fuzz/move_gen_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(MoveGenCorpus, Replays) { ReplayCorpus("move_gen", FuzzMoveGen); }
