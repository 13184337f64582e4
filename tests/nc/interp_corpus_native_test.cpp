// The interpreter fuzzer's kept inputs, replayed under the sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzInterpreter
#include "../../fuzz/interp_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(InterpCorpus, Replays) { ReplayCorpus("interp", FuzzInterpreter); }
