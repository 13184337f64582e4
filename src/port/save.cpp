// Whole-file saves, shared by both sides: the temporary beside the target,
// the copy that a key-by-key rewrite starts from, the streams of a save and
// the write faults that tests inject. The sides provide the unique name, the
// one-step replace and the flush to the disk (port_internal.h).
#include <cstring>
#include <mutex>
#include <string>

#include "port/port.h"
#include "port/port_internal.h"

namespace {

int gWriteCountdown = -1;
int gWritePersistent = 0;
int gDiskFull = 0;  // a persistent fault has fired

// 1 when this write must fail; a write that goes through is counted.
int TakeWriteFault() {
  if (gDiskFull) return 1;
  if (gWriteCountdown < 0) return 0;
  if (gWriteCountdown > 0) {
    gWriteCountdown--;
    return 0;
  }
  gWriteCountdown = -1;
  if (gWritePersistent) gDiskFull = 1;
  SetPlatformDiskFullError();
  return 1;
}

// The folder part of a path ("" for a bare name), Shift-JIS aware.
int CopyFolderOf(const char *path, char *folder, size_t capacity) {
  size_t cut = 0;
  for (size_t i = 0; path[i]; i++) {
    unsigned char c = (unsigned char)path[i];
    if (IsLeadByte(c) && path[i + 1]) {
      i++;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') cut = i + 1;
  }
  if (cut >= capacity) return 0;
  memcpy(folder, path, cut);
  folder[cut] = 0;
  return 1;
}

// Appends the target's bytes to the new temporary.
int CopyTarget(const char *target, const char *temporary) {
  FILE *from = OpenPlatformStream(target, "rb");
  // Only a target that is not there has nothing to keep: one that another
  // program holds would be replaced by the bare keys of the save.
  if (!from) return !FileExists(target);
  FILE *to = OpenPlatformStream(temporary, "wb");
  int ok = to != nullptr;
  char chunk[8192];
  size_t n;
  while (ok && (n = fread(chunk, 1, sizeof chunk, from)) > 0) ok = WriteStream(chunk, 1, n, to) == n;
  ok = ok && !ferror(from);
  fclose(from);
  if (to) ok = fclose(to) == 0 && ok;
  return ok;
}

struct SaveStream {
  FILE *stream;
  int append;
  char temporary[260];
  char target[260];
};
const int kSaveStreamMax = 16;
SaveStream gSaveStreams[kSaveStreamMax];
std::mutex gSaveStreamsLock;

// Takes the record of a stream out of the table: a copy, and the slot is
// free again. False for a stream that no save opened.
bool TakeSaveStream(FILE *stream, SaveStream *taken) {
  std::lock_guard<std::mutex> hold(gSaveStreamsLock);
  for (SaveStream &s : gSaveStreams)
    if (stream && s.stream == stream) {
      *taken = s;
      s.stream = nullptr;
      return true;
    }
  return false;
}

// Appends the temporary's text to the target and deletes the temporary.
int AppendTemporary(const char *temporary, const char *target) {
  std::string text;
  FILE *from = OpenPlatformStream(temporary, "rb");
  int ok = from != nullptr;
  char chunk[8192];
  size_t n;
  while (ok && (n = fread(chunk, 1, sizeof chunk, from)) > 0) text.append(chunk, n);
  if (from) ok = !ferror(from) && fclose(from) == 0 && ok;
  FILE *to = ok && !TakeWriteFault() ? OpenPlatformStream(target, "ab") : nullptr;
  ok = to && AppendToFileEnd(to, text.data(), text.size());
  uint32_t error = GetPlatformError();
  if (to) ok = fclose(to) == 0 && ok;
  RemoveFile(temporary);
  if (!ok) SetPlatformError(error);
  return ok;
}

FILE *OpenSave(const char *target, const char *mode, int append) {
  if (!mode || !target) return nullptr;
  char temporary[260];
  if (strlen(target) >= sizeof SaveStream::target) return nullptr;
  if (!BeginFileSave(target, 0, temporary, sizeof temporary)) return nullptr;
  FILE *stream = OpenPlatformStream(temporary, mode);
  if (!stream) {
    DiscardFileSave(temporary);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(gSaveStreamsLock);
  for (SaveStream &s : gSaveStreams) {
    if (s.stream) continue;
    s.stream = stream;
    s.append = append;
    memcpy(s.temporary, temporary, strlen(temporary) + 1);
    memcpy(s.target, target, strlen(target) + 1);
    return stream;
  }
  fclose(stream);
  DiscardFileSave(temporary);
  return nullptr;
}

}  // namespace

void SetWriteFault(int count, int persistent) {
  gWriteCountdown = count;
  gWritePersistent = persistent;
  gDiskFull = 0;
}

size_t WriteStream(const void *data, size_t size, size_t count, FILE *stream) {
  if (!stream || size == 0 || count == 0) return 0;
  if (TakeWriteFault()) {
    // A full disk takes nothing; a short write takes part of the data.
    size_t part = gDiskFull ? 0 : count / 2;
    return part ? fwrite(data, size, part, stream) : 0;
  }
  return fwrite(data, size, count, stream);
}

int BeginFileSave(const char *target, int keepContents, char *temporary, size_t capacity) {
  if (!target || !*target || !temporary || capacity == 0) return 0;
  char folder[260];
  if (!CopyFolderOf(target, folder, sizeof folder)) return 0;
  if (TakeOpenFault()) return 0;
  if (!CreatePlatformTempFile(folder, temporary, capacity)) return 0;
  if (keepContents && !CopyTarget(target, temporary)) {
    DiscardFileSave(temporary);
    return 0;
  }
  CountOpenSuccess();
  return 1;
}

int CommitFileSave(const char *temporary, const char *target) {
  if (!temporary || !target) return 0;
  if (!TakeWriteFault() && ReplacePlatformFile(temporary, target)) return 1;
  DiscardFileSave(temporary);
  return 0;
}

void DiscardFileSave(const char *temporary) {
  if (!temporary || !*temporary) return;
  // The caller may still ask why the save failed.
  uint32_t error = GetPlatformError();
  RemoveFile(temporary);
  SetPlatformError(error);
}

FILE *OpenSaveStream(const char *target, const char *mode) { return OpenSave(target, mode, 0); }

// The temporary is binary: its line ends become the file's when appended.
FILE *OpenAppendSaveStream(const char *target) { return OpenSave(target, "wb", 1); }

int CloseSaveStream(FILE *stream) {
  if (!stream) return 0;
  SaveStream s;
  if (!TakeSaveStream(stream, &s)) return fclose(stream) == 0;
  int ok = fflush(stream) == 0 && !ferror(stream) && SyncPlatformStream(stream);
  uint32_t error = GetPlatformError();
  int closed = fclose(stream) == 0;
  if (ok && !closed) error = GetPlatformError();
  ok = ok && closed;
  if (!ok) SetPlatformError(error);
  if (!ok) {
    DiscardFileSave(s.temporary);
    return 0;
  }
  return s.append ? AppendTemporary(s.temporary, s.target) : CommitFileSave(s.temporary, s.target);
}

void DiscardSaveStream(FILE *stream) {
  if (!stream) return;
  SaveStream s;
  bool saved = TakeSaveStream(stream, &s);
  fclose(stream);
  if (saved) DiscardFileSave(s.temporary);
}
