// Named shared memory on Windows: page-file backed file mappings.
#include <windows.h>

#include <new>

#include "port/port.h"

struct SharedMemory {
  HANDLE mapping;
  void *view;
};

SharedMemory *OpenSharedMemory(const char *name, size_t *size, int *created) {
  if (!name || !size || *size == 0) return nullptr;
  uint64_t want = *size;
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, (DWORD)(want >> 32),
                                      (DWORD)want, name);
  if (!mapping) return nullptr;
  int existed = GetLastError() == ERROR_ALREADY_EXISTS;
  void *view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!view) {
    CloseHandle(mapping);
    return nullptr;
  }
  // The mapping keeps the size its creator gave it; report that one.
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(view, &info, sizeof info)) *size = info.RegionSize;
  SharedMemory *memory = new (std::nothrow) SharedMemory{mapping, view};
  if (!memory) {
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return nullptr;
  }
  if (created) *created = !existed;
  return memory;
}

void *GetSharedMemoryData(SharedMemory *memory) { return memory ? memory->view : nullptr; }

void CloseSharedMemory(SharedMemory *memory) {
  if (!memory) return;
  UnmapViewOfFile(memory->view);
  CloseHandle(memory->mapping);
  delete memory;
}
