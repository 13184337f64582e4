// Files, folders and paths in the native build. The core speaks Windows paths
// ("\" separators); this side turns them into POSIX paths on the way in and
// reports paths with "\" separators on the way out, so the same path logic
// runs in both builds. The code page is taken to be Shift-JIS.
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "port/port.h"
#include "port/port_internal.h"

namespace {
// Windows file systems ignore case; where the path as written does not
// exist, each missing component is matched without regard to case.
std::string MatchCase(const std::string &path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) == 0) return path;
  std::string out = path[0] == '/' ? "/" : "";
  size_t i = path[0] == '/' ? 1 : 0;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    std::string base = out.empty() ? "." : out;
    std::string candidate = out + part;
    if (!part.empty() && stat(candidate.c_str(), &st) != 0) {
      if (DIR *d = opendir(base.c_str())) {
        while (dirent *e = readdir(d)) {
          if (strcasecmp(e->d_name, part.c_str()) == 0) {
            candidate = out + e->d_name;
            break;
          }
        }
        closedir(d);
      }
    }
    out = candidate;
    if (j < path.size()) out += "/";
    i = j + 1;
  }
  return out;
}

std::string ToPosix(const char *path) {
  std::string s(path);
  // A Shift-JIS trail byte 0x5C is part of its character, as on Windows.
  for (size_t i = 0; i < s.size(); i++) {
    if (IsLeadByte((unsigned char)s[i]) && i + 1 < s.size())
      i++;
    else if (s[i] == '\\')
      s[i] = '/';
  }
  return MatchCase(s);
}

int CopyOut(const std::string &s, char *buffer, size_t capacity, bool backslashes) {
  if (s.size() >= capacity) return 0;
  for (size_t i = 0; i < s.size(); i++) buffer[i] = backslashes && s[i] == '/' ? '\\' : s[i];
  buffer[s.size()] = 0;
  return 1;
}
}  // namespace

int MakeHostPath(const char *path, char *buffer, size_t capacity) {
  return CopyOut(ToPosix(path), buffer, capacity, false);
}

FILE *OpenPlatformStream(const char *path, const char *mode) { return fopen(ToPosix(path).c_str(), mode); }

int AppendToFileEnd(FILE *stream, const char *text, size_t size) {
  if (!stream || fflush(stream) != 0) return 0;
  // flock, not fcntl: its lock belongs to the open file, so streams of one
  // process keep apart too.
  int fd = fileno(stream);
  int locked = flock(fd, LOCK_EX) == 0;
  int ok = lseek(fd, 0, SEEK_END) >= 0;
  for (size_t done = 0; ok && done < size;) {
    ssize_t n = write(fd, text + done, size - done);
    ok = n > 0;
    if (ok) done += (size_t)n;
  }
  if (locked) flock(fd, LOCK_UN);
  return ok;
}

int FileExists(const char *path) {
  struct stat st;
  return path && stat(ToPosix(path).c_str(), &st) == 0;
}

int IsFolder(const char *path) {
  struct stat st;
  return path && stat(ToPosix(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int IsReadOnlyFile(const char *path) {
  struct stat st;
  return path && stat(ToPosix(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

int GetFileWriteTime(const char *path, int64_t *time) {
  struct stat st;
  if (!path || stat(ToPosix(path).c_str(), &st) != 0) return 0;
  // Seconds and nanoseconds since 1970 to 100 ns units since 1601.
  *time = ((int64_t)st.st_mtim.tv_sec + 11644473600LL) * 10000000LL + st.st_mtim.tv_nsec / 100;
  return 1;
}

int GetFileSize64(const char *path, uint64_t *size) {
  struct stat st;
  if (!path || stat(ToPosix(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  *size = (uint64_t)st.st_size;
  return 1;
}

int CreateFolder(const char *path) { return path && mkdir(ToPosix(path).c_str(), 0755) == 0; }

int RemoveFile(const char *path) { return path && unlink(ToPosix(path).c_str()) == 0; }

int RenameFile(const char *from, const char *to) {
  if (!from || !to || FileExists(to)) return 0;
  return rename(ToPosix(from).c_str(), ToPosix(to).c_str()) == 0;
}

int GetCurrentFolder(char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  return CopyOut(cwd, buffer, capacity, true);
}

int SetCurrentFolder(const char *path) { return path && chdir(ToPosix(path).c_str()) == 0; }

int MakeFullPath(const char *path, char *buffer, size_t capacity) {
  if (!path || !buffer || capacity == 0) return 0;
  std::string p = ToPosix(path);
  if (p.empty() || p[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    p = std::string(cwd) + "/" + p;
  }
  // Fold "." and ".." lexically, as the Windows call does.
  std::string out;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string part = p.substr(i, j - i);
    if (part == "..") {
      size_t k = out.rfind('/');
      out.erase(k == std::string::npos ? 0 : k);
    } else if (!part.empty() && part != ".") {
      out += "/" + part;
    }
    i = j + 1;
  }
  if (out.empty()) out = "/";
  if (p.size() > 1 && p.back() == '/' && out != "/") out += "/";
  return CopyOut(out, buffer, capacity, true);
}

int FindListedName(const char *path, char *name, size_t capacity) {
  if (!path || !name || capacity == 0) return 0;
  std::string p = ToPosix(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return 0;
  size_t slash = p.rfind('/');
  std::string leaf = slash == std::string::npos ? p : p.substr(slash + 1);
  // ToPosix has already matched the listing's own spelling.
  return CopyOut(leaf, name, capacity, false);
}

int GetProgramPath(char *buffer, size_t capacity) {
  if (!buffer || capacity == 0) return 0;
  char p[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", p, sizeof p - 1);
  if (n <= 0) return 0;
  p[n] = 0;
  return CopyOut(p, buffer, capacity, true);
}

int IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

int IsLastErrorNoSystemResources() { return errno == ENOMEM ? 1 : 0; }

int CreatePlatformTempFile(const char *folder, char *path, size_t capacity) {
  if (!folder || !path || capacity == 0) return 0;
  std::string dir = *folder ? ToPosix(folder) : ".";
  if (dir.back() != '/') dir += '/';
  std::string pattern = dir + "paxXXXXXX.tmp";
  int fd = mkstemps(&pattern[0], 4);
  if (fd < 0) return 0;
  // mkstemp makes the file private; a saved file gets the usual rights.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  std::string out = std::string(folder) + pattern.substr(pattern.size() - 13);
  if (!CopyOut(out, path, capacity, false)) {
    unlink(pattern.c_str());
    return 0;
  }
  return 1;
}

int ReplacePlatformFile(const char *from, const char *to) {
  if (!from || !to) return 0;
  std::string target = ToPosix(to);
  // A device or pipe is written through, never replaced (/dev/full in tests).
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = EPERM;
      return 0;
    }
    // A file without write permission is read-only, as on Windows, also
    // for root, whom rename would let replace it.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) {
      errno = EACCES;
      return 0;
    }
  }
  return rename(ToPosix(from).c_str(), target.c_str()) == 0;
}

int SyncPlatformStream(FILE *stream) { return stream && fsync(fileno(stream)) == 0; }

uint32_t GetPlatformError() { return (uint32_t)errno; }
void SetPlatformError(uint32_t code) { errno = (int)code; }
void SetPlatformDiskFullError() { errno = ENOSPC; }

int CreateTempFile(char *path, size_t capacity) {
  if (!path || capacity == 0) return 0;
  const char *folder = getenv("TMPDIR");
  std::string pattern = (folder && folder[0] ? ToPosix(folder) : std::string("/tmp")) + "/pxlXXXXXX";
  int fd = mkstemp(&pattern[0]);
  if (fd < 0) return 0;
  close(fd);
  if (!CopyOut(pattern, path, capacity, true)) {
    unlink(pattern.c_str());
    return 0;
  }
  return 1;
}
