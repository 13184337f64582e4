// Named shared memory in the native build: POSIX shared memory objects.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <string>

#include "port/port.h"

struct SharedMemory {
  std::string name;
  void *data;
  size_t size;
};

namespace {
std::string PosixName(const char *name) {
  std::string s = "/paxlom.";
  for (const char *p = name; *p; p++) s += (*p == '/' || *p == '\\') ? '_' : *p;
  return s;
}
}  // namespace

SharedMemory *OpenSharedMemory(const char *name, size_t *size, int *created) {
  if (!name || !size || *size == 0) return nullptr;
  std::string posix = PosixName(name);
  int isNew = 1;
  int fd = shm_open(posix.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    isNew = 0;
    fd = shm_open(posix.c_str(), O_RDWR, 0600);
    if (fd < 0) return nullptr;
  }
  if (isNew && ftruncate(fd, (off_t)*size) != 0) {
    close(fd);
    shm_unlink(posix.c_str());
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    close(fd);
    return nullptr;
  }
  size_t real = (size_t)st.st_size;
  void *data = mmap(nullptr, real, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  SharedMemory *memory = new (std::nothrow) SharedMemory{posix, data, real};
  if (!memory) {
    munmap(data, real);
    return nullptr;
  }
  *size = real;
  if (created) *created = isNew;
  return memory;
}

void *GetSharedMemoryData(SharedMemory *memory) { return memory ? memory->data : nullptr; }

void CloseSharedMemory(SharedMemory *memory) {
  if (!memory) return;
  munmap(memory->data, memory->size);
  // POSIX names outlive their users; drop the name so tests leave nothing
  // behind. Mappings still open elsewhere stay valid.
  shm_unlink(memory->name.c_str());
  delete memory;
}
