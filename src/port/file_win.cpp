// Files, folders and paths on Windows.
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "port/port.h"
#include "port/port_internal.h"

FILE *OpenPlatformStream(const char *path, const char *mode) { return fopen(path, mode); }

int AppendToFileEnd(FILE *stream, const char *text, size_t size) {
  if (!stream || fflush(stream) != 0) return 0;
  HANDLE file = (HANDLE)_get_osfhandle(_fileno(stream));
  if (file == INVALID_HANDLE_VALUE) return 0;
  std::string bytes;
  bytes.reserve(size + 8);
  for (size_t i = 0; i < size; i++) {
    if (text[i] == '\n') bytes += '\r';
    bytes += text[i];
  }
  // A byte far beyond any end serves as the lock: one on the data would
  // refuse the other writers' writes instead of holding them back. Wine
  // keeps the streams of one process apart only by the mutex.
  static std::mutex sameProcess;
  std::lock_guard<std::mutex> hold(sameProcess);
  OVERLAPPED lockByte = {};
  lockByte.Offset = 0xFFFFFFFEu;
  lockByte.OffsetHigh = 0x7FFFFFFFu;
  BOOL locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lockByte);
  LARGE_INTEGER zero = {};
  int ok = SetFilePointerEx(file, zero, nullptr, FILE_END) != 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    DWORD written = 0;
    ok = WriteFile(file, bytes.data() + done, (DWORD)(bytes.size() - done), &written, nullptr) && written > 0;
    done += written;
  }
  if (locked) UnlockFileEx(file, 0, 1, 0, &lockByte);
  return ok;
}

int CreateFolder(const char *path) { return path && CreateDirectoryA(path, nullptr) ? 1 : 0; }

int FileExists(const char *path) { return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

int IsFolder(const char *path) {
  DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int IsReadOnlyFile(const char *path) {
  DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int GetFileWriteTime(const char *path, int64_t *time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  *time = ((int64_t)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
  return 1;
}

int GetFileSize64(const char *path, uint64_t *size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  *size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  return 1;
}

int RemoveFile(const char *path) { return path && DeleteFileA(path) ? 1 : 0; }

int RenameFile(const char *from, const char *to) { return from && to && MoveFileA(from, to) ? 1 : 0; }

int GetCurrentFolder(char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  DWORD n = GetCurrentDirectoryA((DWORD)capacity, buffer);
  return n > 0 && n < capacity ? 1 : 0;
}

int SetCurrentFolder(const char *path) { return path && SetCurrentDirectoryA(path) ? 1 : 0; }

int MakeFullPath(const char *path, char *buffer, size_t capacity) {
  if (!path || !buffer || capacity == 0) return 0;
  DWORD n = GetFullPathNameA(path, (DWORD)capacity, buffer, nullptr);
  return n > 0 && n < capacity ? 1 : 0;
}

int FindListedName(const char *path, char *name, size_t capacity) {
  if (!path || !name || capacity == 0) return 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  size_t n = strlen(data.cFileName);
  if (n >= capacity) return 0;
  memcpy(name, data.cFileName, n + 1);
  return 1;
}

int GetProgramPath(char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  DWORD n = GetModuleFileNameA(nullptr, buffer, (DWORD)capacity);
  return n > 0 && n < capacity ? 1 : 0;
}

int IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) ? 1 : 0; }

int IsLastErrorNoSystemResources() { return GetLastError() == ERROR_NO_SYSTEM_RESOURCES ? 1 : 0; }

int CreatePlatformTempFile(const char *folder, char *path, size_t capacity) {
  if (!folder || !path || capacity == 0) return 0;
  char name[MAX_PATH];
  const char *in = *folder ? folder : ".";
  // Its documented limit: Windows refuses a longer folder, and Wine made a
  // file there whose name ran past the buffer.
  if (strlen(in) > MAX_PATH - 14) return 0;
  // GetTempFileNameA creates the file, so the name is ours.
  if (!GetTempFileNameA(in, "pax", 0, name)) return 0;
  size_t n = strlen(name);
  if (n >= capacity) {
    DeleteFileA(name);
    return 0;
  }
  memcpy(path, name, n + 1);
  return 1;
}

int ReplacePlatformFile(const char *from, const char *to) {
  if (!from || !to) return 0;
  // Windows refuses a read-only target; Wine would replace it and drop the
  // protection the user gave the file.
  if (IsReadOnlyFile(to)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Another program replacing the same target at that moment (a job beside
  // this one writing the same fixed-name report) refuses the replace for
  // an instant; a target held open for longer is still refused.
  for (int tries = 0;; tries++) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 1;
    DWORD error = GetLastError();
    int lasting = tries >= 40 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || IsFolder(to);
    SetLastError(error);
    if (lasting) return 0;
    Sleep(25);
  }
}

int SyncPlatformStream(FILE *stream) { return stream && _commit(_fileno(stream)) == 0; }

uint32_t GetPlatformError() { return GetLastError(); }
void SetPlatformError(uint32_t code) { SetLastError(code); }
void SetPlatformDiskFullError() { SetLastError(ERROR_DISK_FULL); }
int CreateTempFile(char *path, size_t capacity) {
  if (!path || capacity == 0) return 0;
  char folder[MAX_PATH], made[MAX_PATH];
  DWORD n = GetTempPathA(MAX_PATH, folder);
  // The name gets a number that no file in the folder has, and the file is
  // made at once, so two instances never share it.
  if (n == 0 || n >= MAX_PATH || !GetTempFileNameA(folder, "pxl", 0, made)) return 0;
  size_t length = strlen(made);
  if (length >= capacity) {
    DeleteFileA(made);
    return 0;
  }
  memcpy(path, made, length + 1);
  return 1;
}
