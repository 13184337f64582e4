// The verification template fuzzer's kept inputs, replayed under the
// sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzVerifyTemplate
#include "../../fuzz/verify_template_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(VerifyTemplateCorpus, Replays) { ReplayCorpus("verify_template", FuzzVerifyTemplate); }
