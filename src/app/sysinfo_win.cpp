// Asks Windows for the data that sysinfo.cpp turns into a version code and a
// name: WOW64, the legacy update keys, the basic and extended version
// structures and the true version of ntdll; also the memory status and the
// count of top-level windows for the version dialog.
//
// kernel32 and ntdll are taken with GetModuleHandle: both are in every
// process, so nothing is ever loaded by name from the current folder.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app/sysinfo.h"

namespace {
typedef BOOL(WINAPI *IsWow64ProcessFn)(HANDLE, PBOOL);
typedef BOOL(WINAPI *GetVersionExAFn)(OSVERSIONINFOEXA *);
typedef BOOL(WINAPI *GetVersionExWFn)(OSVERSIONINFOEXW *);
typedef LONG(WINAPI *RtlGetVersionFn)(OSVERSIONINFOEXW *);

// Entry points come back untyped; the cast goes through a plain function
// pointer so that each caller names the type it was looked up for.
template <class Fn>
Fn EntryAs(FARPROC entry) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(entry));
}

FARPROC FindFirstEntry(HMODULE module, const char *const *names, int count) {
  if (!module) return nullptr;
  for (int i = 0; i < count; ++i) {
    FARPROC entry = GetProcAddress(module, names[i]);
    if (entry) return entry;
  }
  return nullptr;
}

int IsRunningUnderWow64(HMODULE kernel) {
  static const char *const names[] = {"IsWow64Process", "IsWow64ProcessA", "IsWow64ProcessW"};
  IsWow64ProcessFn isWow64 = EntryAs<IsWow64ProcessFn>(FindFirstEntry(kernel, names, 3));
  BOOL wow64 = FALSE;
  if (isWow64 && isWow64(GetCurrentProcess(), &wow64)) return wow64 ? 1 : 0;
  return 0;
}

// The first update key that exists gives the level and the suffix; none
// leaves both as they were.
void GetLegacyHotfixSuffix(int *level, char *text) {
  static const struct {
    const char *key;
    int level;
    const char *suffix;
  } keys[] = {
      {"SOFTWARE\\Microsoft\\Updates\\Windows XP", 2, "_XP"},
      {"SOFTWARE\\Microsoft\\Updates\\Windows 2000", 1, "_2K"},
      {"SOFTWARE\\Microsoft\\Updates\\Windows Server 2003", 3, "_S2"},
  };
  for (const auto &k : keys) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, k.key, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      RegCloseKey(key);
      *level = k.level;
      strcpy(text, k.suffix);
      return;
    }
  }
}

template <typename Info, typename Fn>
void ReadExtendedWith(Fn version, OsVersionData *data) {
  Info info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (!version(&info)) return;
  data->haveExtended = 1;
  data->suiteMask = info.wSuiteMask;
  data->productType = info.wProductType;
}

void ReadExtendedVersion(HMODULE kernel, OsVersionData *data) {
  if (!kernel) return;
  if (GetVersionExAFn a = EntryAs<GetVersionExAFn>(GetProcAddress(kernel, "GetVersionExA")))
    ReadExtendedWith<OSVERSIONINFOEXA>(a, data);
  else if (GetVersionExWFn w = EntryAs<GetVersionExWFn>(GetProcAddress(kernel, "GetVersionExW")))
    ReadExtendedWith<OSVERSIONINFOEXW>(w, data);
  else if (GetVersionExAFn plain = EntryAs<GetVersionExAFn>(GetProcAddress(kernel, "GetVersionEx")))
    ReadExtendedWith<OSVERSIONINFOEXA>(plain, data);
}

void ReadTrueVersion(OsVersionData *data) {
  RtlGetVersionFn rtlGetVersion = nullptr;
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  if (ntdll) rtlGetVersion = EntryAs<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion"));
  if (!rtlGetVersion) return;
  OSVERSIONINFOEXW info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (rtlGetVersion(&info) != 0) return;
  data->haveTrueVersion = 1;
  data->trueMajor = (int)info.dwMajorVersion;
  data->trueMinor = (int)info.dwMinorVersion;
  data->trueBuild = (int)info.dwBuildNumber;
}

struct WindowCount {
  HWND own;
  int count;
};

BOOL CALLBACK ListWindowCallback(HWND window, LPARAM param) {
  WindowCount *count = (WindowCount *)param;
  if (window != count->own) ++count->count;
  return TRUE;
}
}  // namespace

void GatherOsVersionData(OsVersionData *data) {
  memset(data, 0, sizeof *data);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  data->wow64 = IsRunningUnderWow64(kernel);
  GetLegacyHotfixSuffix(&data->hotfixLevel, data->hotfixSuffix);

  OSVERSIONINFOA basic = {};
  basic.dwOSVersionInfoSize = sizeof basic;
  if (GetVersionExA(&basic)) {
    data->major = (int)basic.dwMajorVersion;
    data->minor = (int)basic.dwMinorVersion;
    data->build = (int)basic.dwBuildNumber;
    snprintf(data->servicePack, sizeof data->servicePack, "%s", basic.szCSDVersion);
  }
  data->family9x = (GetVersion() & 0x80000000u) ? 1 : 0;
  if (!data->family9x && data->major >= 5) ReadExtendedVersion(kernel, data);
  if (!data->family9x && (data->major > 6 || (data->major == 6 && data->minor >= 2))) ReadTrueVersion(data);
}

void GetMemoryStatusKb(double *totalPhysical, double *freePhysical, double *totalPageFile, double *freePageFile,
                       double *totalVirtual, double *freeVirtual) {
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  *totalPhysical = status.dwTotalPhys / 1024.0;
  *freePhysical = status.dwAvailPhys / 1024.0;
  *totalPageFile = status.dwTotalPageFile / 1024.0;
  *freePageFile = status.dwAvailPageFile / 1024.0;
  *totalVirtual = status.dwTotalVirtual / 1024.0;
  *freeVirtual = status.dwAvailVirtual / 1024.0;
}

int ListOtherWindows(void *ownWindow) {
  WindowCount count = {(HWND)ownWindow, 0};
  EnumWindows(ListWindowCallback, (LPARAM)&count);
  return count.count;
}
