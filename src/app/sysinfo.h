// What the program knows about the machine it runs on: the operating system's
// name and version code, the processor count and the build's bitness.
//
// The version data are gathered once at start by `GatherOsVersionData`
// (sysinfo_win.cpp asks Windows; sysinfo_posix.cpp leaves the record empty)
// and turned into a code and a name by the portable functions below, so the
// decision table is tested natively with made-up versions. WinMain calls
// `DescribeOperatingSystem`; the file dialogs, message pumping and the
// version dialog read the globals.
#ifndef PAXLOM_APP_SYSINFO_H
#define PAXLOM_APP_SYSINFO_H

#include <cstddef>

// Version codes (the name each one gets is in sysinfo.cpp).
enum OsVersionCodes {
  OS_UNKNOWN = 0,
  OS_WIN32S = 1,
  OS_WIN95 = 10,
  OS_WIN95_OSR2 = 11,
  OS_WIN98 = 12,
  OS_WIN98_SE = 13,
  OS_WINME = 14,
  OS_NT350 = 20,
  OS_NT351 = 21,
  OS_NT40 = 22,
  OS_WIN2000 = 23,
  OS_XP_HOME = 24,
  OS_XP_PRO = 25,
  OS_SERVER_2003 = 30,
  OS_VISTA = 40,
  OS_SERVER_2008 = 41,
  OS_WIN7 = 50,
  OS_SERVER_2008_R2 = 51,
  OS_WIN8 = 60,
  OS_SERVER_2012 = 61,
  OS_WIN81 = 65,
  OS_SERVER_2012_R2 = 66,
  OS_WIN10_EARLY = 70,
  OS_SERVER_2016 = 71,
  OS_WIN10 = 75,
  OS_SERVER_NEW = 76,
  OS_CLIENT_BUILD = 80,
  OS_SERVER_BUILD = 81,
  OS_WOW64_OFFSET = 100,
  OS_XP64_HOME = 124,
  OS_XP64 = 125,
};

// Product types of the extended version structure.
enum OsProductTypes { OS_PRODUCT_WORKSTATION = 1, OS_PRODUCT_DOMAIN_CONTROLLER = 2, OS_PRODUCT_SERVER = 3 };
// Suite-mask bit of the Home editions.
enum { OS_SUITE_PERSONAL = 0x200 };

// Everything the decision needs, as Windows reported it.
struct OsVersionData {
  int wow64;              // IsWow64Process said the 32-bit program runs on 64-bit Windows
  int hotfixLevel;        // `GetLegacyHotfixSuffix`: 0 no key, 1 Windows 2000, 2 XP, 3 Server 2003
  char hotfixSuffix[4];   // "_2K", "_XP", "_S2" or ""
  int family9x;           // high bit of GetVersion
  int major, minor, build;  // GetVersionExA, basic structure
  char servicePack[128];  // its szCSDVersion
  int haveExtended;       // GetVersionEx answered with the extended structure
  unsigned suiteMask;
  int productType;        // OsProductTypes
  int haveTrueVersion;    // RtlGetVersion answered (asked for 6.2 and later)
  int trueMajor, trueMinor, trueBuild;
};

// Sizes of the texts.
enum { OS_NAME_SIZE = 64, OS_EXTRA_SIZE = 8 };

extern int gOsVersionCode;   // OsVersionCodes, raised by 100 under WOW64
extern int gOsBuildNumber;   // 0 when not learned
extern char gOsName[OS_NAME_SIZE];
extern int gOsWow64;         // 1 under WOW64
extern int gLegacyUpdateLevel;  // 0 none, 1 Windows 2000 key, 2 XP key, 3 Server 2003 key
extern int gProgramBits;     // 32
extern int gProcessorCount;

void ResetSystemInfoState();

int GetProgramBitness();
int GetProcessorCount();

// Fills the record from the running system (zeroed first).
void GatherOsVersionData(OsVersionData *data);

// The version code of the NT systems that need the extended structure (5.1,
// 5.2, 6.x, 10.x); stores the build number when the true version is 10.
int GetTrueOsVersion(const OsVersionData *data, int *buildNumber);

// Code, build number and name from the record; the extra text becomes five
// blanks. name holds OS_NAME_SIZE bytes, extra OS_EXTRA_SIZE.
void DescribeOsVersion(const OsVersionData *data, int *code, int *buildNumber, char *name, char *extra);
// The same for the running system; also sets `gOsWow64` and, when a key is
// found, `gLegacyUpdateLevel`.
void DescribeOperatingSystem(int *code, int *buildNumber, char *name, char *extra);

// " Ver 22H2" and the like for a build; " Build%d" for builds without a
// release name; "" for build 0. text holds at least 24 bytes.
void DescribeWindowsClientBuild(int build, char *text);
void DescribeWindows11Build(int build, char *text);

// Memory status in KB (Win32 side; zeros natively).
void GetMemoryStatusKb(double *totalPhysical, double *freePhysical, double *totalPageFile, double *freePageFile,
                       double *totalVirtual, double *freeVirtual);
// Top-level windows other than ownWindow (an HWND on the Win32 side; 0
// natively).
int ListOtherWindows(void *ownWindow);

#endif
