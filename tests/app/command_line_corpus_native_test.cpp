// The command-line fuzzer's kept inputs, replayed under the sanitizers.
#include <cstddef>
#include <cstdint>

#define LLVMFuzzerTestOneInput FuzzCommandLine
#include "../../fuzz/command_line_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "corpus_replay.h"

TEST(CommandLineCorpus, Replays) { ReplayCorpus("command_line", FuzzCommandLine); }
