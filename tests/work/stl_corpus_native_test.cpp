// The STL fuzzer's kept inputs, replayed under the sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzStl
#include "../../fuzz/stl_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(StlCorpus, Replays) { ReplayCorpus("stl", FuzzStl); }
