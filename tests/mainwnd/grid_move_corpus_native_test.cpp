// The grid and move fuzzer's kept inputs, replayed under the sanitizers:
// block sizes past every count or beyond any machine, moves far longer than
// the work, NURBS curves far below it, arcs of huge radii and comments past
// the block buffer.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzGridMove
#include "../../fuzz/grid_move_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(GridMoveCorpus, Replays) { ReplayCorpus("grid_move", FuzzGridMove); }
