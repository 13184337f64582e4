// Test entry point shared by every test program: each test starts from the
// documented initial state of every subsystem (see test_support.h).
#include <gtest/gtest.h>

#include "test_support.h"

#include <algorithm>

#ifdef _WIN32
void StartTraceWatcher();
#else
static void StartTraceWatcher() {}
#endif

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new PaxlomTestEnvironment);
  StartTraceWatcher();
  return RUN_ALL_TESTS();
}

#ifdef _WIN32
#include <windows.h>

// The first SCOPED_TRACE of a thread makes the test library start a thread
// that watches it. Under Wine, a process that ends while such a thread is
// still starting dies on its way out (SIGSEGV after every case has passed,
// about one run in a hundred when programs start side by side). Start the
// main thread's watcher here and give it time to settle.
void StartTraceWatcher() {
  { testing::ScopedTrace start(__FILE__, __LINE__, "start"); }
  Sleep(50);
}

void ScratchFolderTest::MakeFolder(const std::string &path) { CreateDirectoryA(path.c_str(), nullptr); }

void ScratchFolderTest::SetReadOnly(const std::string &path, bool readOnly) {
  SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

void ScratchFolderTest::RemoveTree(const std::string &path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      std::string child = path + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(path.c_str());
}

std::vector<std::string> ScratchFolderTest::ListFolder(const std::string &path) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((path + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  std::sort(names.begin(), names.end());
  return names;
}
#else
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string Posix(const std::string &path) {
  std::string p = path;
  for (char &c : p)
    if (c == '\\') c = '/';
  return p;
}
int RemoveEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }
}  // namespace

void ScratchFolderTest::MakeFolder(const std::string &path) { mkdir(Posix(path).c_str(), 0755); }

void ScratchFolderTest::SetReadOnly(const std::string &path, bool readOnly) {
  chmod(Posix(path).c_str(), readOnly ? 0444 : 0644);
}

void ScratchFolderTest::RemoveTree(const std::string &path) {
  nftw(Posix(path).c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> ScratchFolderTest::ListFolder(const std::string &path) {
  std::vector<std::string> names;
  if (DIR *d = opendir(Posix(path).c_str())) {
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}
#endif
