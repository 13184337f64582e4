// The DMF fuzzer's kept inputs, replayed under the sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzDmf
#include "../../fuzz/dmf_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(DmfCorpus, Replays) { ReplayCorpus("dmf", FuzzDmf); }
