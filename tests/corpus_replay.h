// Replays a fuzzer's kept inputs (fuzz/corpus/<name>/) through its entry
// point, so the sanitizer build checks them on every test run. Use it from a
// *_native_test.cpp that includes the fuzzer's source:
//
//   #define LLVMFuzzerTestOneInput FuzzTtlReader
//   #include "../../fuzz/ttl_fuzz.cpp"
//   #undef LLVMFuzzerTestOneInput
//   TEST(TtlCorpus, Replays) { ReplayCorpus("ttl", FuzzTtlReader); }
#ifndef PAXLOM_TESTS_CORPUS_REPLAY_H
#define PAXLOM_TESTS_CORPUS_REPLAY_H

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void ReplayCorpus(const char *name, int (*entry)(const uint8_t *, size_t)) {
  std::string dir = std::string(PAXLOM_FUZZ_CORPUS) + "/" + name;
  DIR *d = opendir(dir.c_str());
  ASSERT_NE(d, nullptr) << "no corpus at " << dir;
  int replayed = 0;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream in(dir + "/" + e->d_name, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(e->d_name);
    entry(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    replayed++;
  }
  closedir(d);
  EXPECT_GT(replayed, 0);
}

#endif
