// The field fuzzer's kept inputs, replayed under the sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzFields
#include "../../fuzz/fields_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(FieldsCorpus, Replays) { ReplayCorpus("fields", FuzzFields); }
