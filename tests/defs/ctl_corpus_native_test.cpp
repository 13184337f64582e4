// The controller-definition fuzzer's kept inputs, replayed under the
// sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzCtl
#include "../../fuzz/ctl_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(CtlCorpus, Replays) { ReplayCorpus("ctl", FuzzCtl); }
