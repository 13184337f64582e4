// The Windows Compression API (cabinet.dll, Windows 8 and later), loaded at
// run time so that the program still starts on Windows 7. The library is
// named by its full path in the system folder: a cabinet.dll beside the
// program or in the current folder is never picked up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/port.h"

namespace {

const DWORD kAlgorithmLzms = 5;  // COMPRESS_ALGORITHM_LZMS

// The API's calls, declared here from their documented forms; compressor
// and decompressor handles are opaque pointers.
typedef BOOL(WINAPI *CreateFn)(DWORD algorithm, void *allocationRoutines, void **handle);
typedef BOOL(WINAPI *ConvertFn)(void *handle, const void *input, SIZE_T inputSize, void *output,
                                SIZE_T outputCapacity, SIZE_T *outputSize);
typedef BOOL(WINAPI *CloseFn)(void *handle);

char gTestLibrary[MAX_PATH] = "";

HMODULE LoadCompressionLibrary() {
  if (gTestLibrary[0]) return LoadLibraryA(gTestLibrary);
  char path[MAX_PATH];
  const char name[] = "\\cabinet.dll";
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n + sizeof name > MAX_PATH) return nullptr;
  memcpy(path + n, name, sizeof name);
  return LoadLibraryA(path);
}

template <typename Fn>
Fn Entry(HMODULE module, const char *name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace

struct CompressionApi {
  HMODULE module;
  int compress;
  CreateFn create;
  ConvertFn convert;
  CloseFn close;
};

CompressionApi *OpenCompressionApi(int compress) {
  HMODULE module = LoadCompressionLibrary();
  if (!module) return nullptr;
  CompressionApi api = {module, compress, nullptr, nullptr, nullptr};
  if (compress) {
    api.create = Entry<CreateFn>(module, "CreateCompressor");
    api.convert = Entry<ConvertFn>(module, "Compress");
    api.close = Entry<CloseFn>(module, "CloseCompressor");
  } else {
    api.create = Entry<CreateFn>(module, "CreateDecompressor");
    api.convert = Entry<ConvertFn>(module, "Decompress");
    api.close = Entry<CloseFn>(module, "CloseDecompressor");
  }
  CompressionApi *out = api.create && api.convert && api.close ? (CompressionApi *)malloc(sizeof api) : nullptr;
  if (!out) {
    FreeLibrary(module);
    return nullptr;
  }
  *out = api;
  return out;
}

int RunCompressionApi(CompressionApi *api, const void *input, size_t size, void **output, size_t *outputSize) {
  *output = nullptr;
  *outputSize = 0;
  if (!api) return 0;
  void *handle = nullptr;
  if (!api->create(kAlgorithmLzms, nullptr, &handle)) return 0;
  // No output buffer: the call fails with ERROR_INSUFFICIENT_BUFFER and
  // gives the size the output needs.
  SIZE_T needed = 0;
  BOOL sized = api->convert(handle, input, size, nullptr, 0, &needed);
  void *buffer = nullptr;
  SIZE_T produced = 0;
  int ok = 0;
  if ((sized || GetLastError() == ERROR_INSUFFICIENT_BUFFER) && needed > 0 &&
      (buffer = malloc(needed)) != nullptr) {
    ok = api->convert(handle, input, size, buffer, needed, &produced) && produced <= needed;
    if (!ok && !api->compress) printf("Cannot decompress data: %d.\n", (int)GetLastError());
  }
  api->close(handle);
  if (!ok) {
    free(buffer);
    return 0;
  }
  *output = buffer;
  *outputSize = produced;
  return 1;
}

void CloseCompressionApi(CompressionApi *api) {
  if (!api) return;
  FreeLibrary(api->module);
  free(api);
}

int ProbeCompressionApi() {
  HMODULE module = LoadCompressionLibrary();
  if (!module) return 0;
  const char *names[] = {"CreateCompressor", "CreateDecompressor", "Compress",
                         "Decompress",       "CloseCompressor",    "CloseDecompressor"};
  int found = 1;
  for (const char *name : names)
    if (!GetProcAddress(module, name)) found = 0;
  FreeLibrary(module);
  return found;
}

void SetCompressionLibraryForTest(const char *path) {
  gTestLibrary[0] = 0;
  if (path && strlen(path) < sizeof gTestLibrary) strcpy(gTestLibrary, path);
}
