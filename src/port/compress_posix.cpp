// The native build has no Compression API: compressed work models are
// refused as on a Windows before 8.
#include "port/port.h"

CompressionApi *OpenCompressionApi(int) { return nullptr; }

int RunCompressionApi(CompressionApi *, const void *, size_t, void **output, size_t *outputSize) {
  *output = nullptr;
  *outputSize = 0;
  return 0;
}

void CloseCompressionApi(CompressionApi *) {}

int ProbeCompressionApi() { return 0; }

void SetCompressionLibraryForTest(const char *) {}
