// The decision from version data to version code and name, and the system
// globals. Gathering the data is the Win32 side's job (sysinfo_win.cpp); this
// file never asks the system anything except through the port's processor
// count, so every branch can be tested with made-up data.
#include "app/sysinfo.h"

#include <cstdio>
#include <cstring>

#include "port/port.h"

// Turns raw version data into a version code, a build number and a display name.
// DescribeOperatingSystem gathers the data and passes it to DescribeOsVersion, which first settles
// the code, then has NameVersionCode write the base name, and last appends the service pack and
// WOW64 marks. That order matters, because the name is chosen by the code before the WOW64 offset
// is added. Code, build and texts go back through the caller's pointers; of the globals, that path
// sets only gOsWow64 and gLegacyUpdateLevel.
int gOsVersionCode = OS_UNKNOWN;
int gOsBuildNumber = 0;
char gOsName[OS_NAME_SIZE] = "";
int gOsWow64 = 0;
int gLegacyUpdateLevel = 0;
int gProgramBits = 32;
int gProcessorCount = 1;

// Restores the same values as the initialisers above, so a change to one has to be made in both.
void ResetSystemInfoState() {
  gOsVersionCode = OS_UNKNOWN;
  gOsBuildNumber = 0;
  gOsName[0] = '\0';
  gOsWow64 = 0;
  gLegacyUpdateLevel = 0;
  gProgramBits = 32;
  gProcessorCount = 1;
}

int GetProgramBitness() { return 32; }

int GetProcessorCount() { return CountProcessors(); }

namespace {
struct BuildName {
  int build;
  const char *name;
};

// Builds are matched exactly, so a new release needs its own entry; until then its name shows the
// build number.
const BuildName kClientReleases[] = {
    {10240, "1507"}, {10586, "1511"}, {14393, "1607"}, {15063, "1703"}, {16299, "1709"},
    {17134, "1803"}, {17763, "1809"}, {18363, "1909"}, {19041, "2004"}, {19042, "20H2"},
    {19043, "21H1"}, {19044, "21H2"}, {19045, "22H2"},
};
const BuildName kWindows11Releases[] = {{21996, "PREV"}, {22000, "21H2"}, {22621, "22H2"}};
// These are whole product names, used in place of a fixed name and not as a suffix like the client
// tables.
const BuildName kServerReleases[] = {
    {17763, "Server 2019"},        {18363, "Server,version1909"}, {19041, "Server,version2004"},
    {19042, "Server,version20H2"}, {20348, "Server 2022 21H2"},
};

// First Windows 10 build that counts as a current system (code 75/76).
const int kCurrentWindows10Build = 17763;
const int kFirstWindows11Build = 21996;

template <size_t N>
const char *FindBuildName(const BuildName (&table)[N], int build) {
  for (const BuildName &entry : table)
    if (entry.build == build) return entry.name;
  return nullptr;
}

// `text` must hold 24 bytes. With the client table, 17763 gives " Ver 1809", an unlisted 18000
// gives " Build18000", and 0, meaning no build is known, gives an empty text.
template <size_t N>
void DescribeBuild(const BuildName (&table)[N], int build, char *text) {
  const char *name = FindBuildName(table, build);
  if (build == 0)
    text[0] = '\0';
  else if (name)
    snprintf(text, 24, " Ver %s", name);
  else
    snprintf(text, 24, " Build%d", build);
}

// A server or domain controller counts as a server on every NT version.
int IsServerProduct(const OsVersionData *data) {
  // Without the extended data the product type is not looked at, and the system counts as a
  // client.
  return data->haveExtended && data->productType != OS_PRODUCT_WORKSTATION;
}

int PickCode(const OsVersionData *data, int client, int server) { return IsServerProduct(data) ? server : client; }

// Windows 10 and later, whichever call reported it.
int ClassifyWindows10(const OsVersionData *data, int build, int *buildNumber) {
  *buildNumber = build;
  // Windows 11 builds land here too: a client with build 22000 gets OS_WIN10, and only
  // NameVersionCode tells it from 10.
  if (build >= kCurrentWindows10Build) return PickCode(data, OS_WIN10, OS_SERVER_NEW);
  return PickCode(data, OS_WIN10_EARLY, OS_SERVER_2016);
}

int Classify9x(const OsVersionData *data) {
  if (data->major <= 3) return OS_WIN32S;
  switch (data->minor) {
    case 0:
      // Only the first two characters are compared, the leading space included, so text after the
      // letter does not matter.
      return strncmp(data->servicePack, " B", 2) == 0 ? OS_WIN95_OSR2 : OS_WIN95;
    case 10:
      return strncmp(data->servicePack, " A", 2) == 0 ? OS_WIN98_SE : OS_WIN98;
    case 90:
      return OS_WINME;
    default:
      return OS_UNKNOWN;
  }
}

// `name` must already be terminated within OS_NAME_SIZE; text that does not fit is cut off, never
// written past the end.
void Append(char *name, const char *text) {
  size_t used = strlen(name);
  snprintf(name + used, OS_NAME_SIZE - used, "%s", text);
}

// The name of a code below 100, before the service-pack and WOW64 parts.
void NameVersionCode(int code, int build, const OsVersionData *data, char *name) {
  // The size matches the 24 bytes that DescribeBuild may write.
  char release[24] = "";
  const char *fixed = "";
  switch (code) {
    case OS_WIN32S: fixed = "3.1 with Win32s"; break;
    case OS_WIN95: fixed = "95"; break;
    case OS_WIN95_OSR2: fixed = "95 OSR2"; break;
    case OS_WIN98: fixed = "98"; break;
    case OS_WIN98_SE: fixed = "98 Second Edition"; break;
    case OS_WINME: fixed = "Me"; break;
    case OS_NT350: fixed = "NT3.50"; break;
    case OS_NT351: fixed = "NT3.51"; break;
    case OS_NT40: fixed = "NT4.0"; break;
    case OS_WIN2000: fixed = "2000"; break;
    case OS_XP_HOME: fixed = "XP Home"; break;
    case OS_XP_PRO: fixed = "XP Pro"; break;
    case OS_SERVER_2003: fixed = "Server 2003"; break;
    case OS_VISTA: fixed = "Vista"; break;
    case OS_SERVER_2008: fixed = "Server 2008"; break;
    case OS_WIN7: fixed = "7"; break;
    case OS_SERVER_2008_R2: fixed = "Server 2008 R2"; break;
    case OS_WIN8: fixed = "8"; break;
    case OS_SERVER_2012: fixed = "Server 2012"; break;
    case OS_WIN81: fixed = "8.1"; break;
    case OS_SERVER_2012_R2: fixed = "Server 2012(R2)"; break;
    case OS_SERVER_2016: fixed = "Server 2016"; break;
    case OS_XP64_HOME: fixed = "XP Home"; break;
    case OS_XP64: fixed = "XP"; break;
    case OS_WIN10_EARLY:
      fixed = "10";
      DescribeWindowsClientBuild(build, release);
      break;
    case OS_WIN10:
      // Both systems share one code, so the build decides: 22000 becomes "11 Ver 21H2", 19045
      // becomes "10 Ver 22H2".
      if (build >= kFirstWindows11Build) {
        fixed = "11";
        DescribeWindows11Build(build, release);
      } else {
        fixed = "10";
        DescribeWindowsClientBuild(build, release);
      }
      break;
    case OS_SERVER_NEW:
      fixed = FindBuildName(kServerReleases, build);
      // An unlisted build such as 20000 becomes "Server Build20000"; `fixed` must go back to an
      // empty text because the null would reach the %s below.
      if (!fixed) {
        snprintf(release, sizeof release, "Server Build%d", build);
        fixed = "";
      }
      break;
    case OS_CLIENT_BUILD:
    case OS_SERVER_BUILD:
      if (build == 0)
        fixed = code == OS_CLIENT_BUILD ? "Client" : "Server";
      else
        snprintf(release, sizeof release, code == OS_CLIENT_BUILD ? "Build%d" : "Server Build%d", build);
      break;
    // An unknown code leaves both parts empty, so the base name is empty.
    default: break;
  }
  snprintf(name, OS_NAME_SIZE, "%s%s", fixed, release);
  // The suffix appears from level 2 on 2000 and from level 3 on XP Home and Pro; other codes
  // ignore it.
  if ((code == OS_WIN2000 && data->hotfixLevel > 1) || (code == OS_XP_HOME && data->hotfixLevel > 2) ||
      (code == OS_XP_PRO && data->hotfixLevel > 2))
    Append(name, data->hotfixSuffix);
}
}  // namespace

void DescribeWindowsClientBuild(int build, char *text) { DescribeBuild(kClientReleases, build, text); }

void DescribeWindows11Build(int build, char *text) { DescribeBuild(kWindows11Releases, build, text); }

// Writes *buildNumber only on the paths through ClassifyWindows10, so the caller has to set it
// beforehand. Version 5.0 gives OS_UNKNOWN here; DescribeOsVersion handles it before calling.
int GetTrueOsVersion(const OsVersionData *data, int *buildNumber) {
  if (data->major == 5) {
    if (data->minor == 1) return (data->suiteMask & OS_SUITE_PERSONAL) ? OS_XP_HOME : OS_XP_PRO;
    if (data->minor == 2) {
      if (IsServerProduct(data)) return OS_SERVER_2003;
      return (data->suiteMask & OS_SUITE_PERSONAL) ? OS_XP64_HOME : OS_XP64;
    }
    return OS_UNKNOWN;
  }
  if (data->major == 6) {
    switch (data->minor) {
      case 0: return PickCode(data, OS_VISTA, OS_SERVER_2008);
      case 1: return PickCode(data, OS_WIN7, OS_SERVER_2008_R2);
      case 2:
        // Without a manifest entry for it, 8.1 and 10 report themselves as 6.2.
        if (data->haveTrueVersion && data->trueMajor == 10) return ClassifyWindows10(data, data->trueBuild, buildNumber);
        // Reported 6.2 with a true 6.3 is 8.1 or its server; without true data the reported 6.2 is
        // believed.
        if (data->haveTrueVersion && data->trueMajor == 6 && data->trueMinor == 3)
          return PickCode(data, OS_WIN81, OS_SERVER_2012_R2);
        return PickCode(data, OS_WIN8, OS_SERVER_2012);
      case 3: return PickCode(data, OS_WIN81, OS_SERVER_2012_R2);
      // Minor versions above 3 count as the current system but set no build, so a client is named
      // plain "10".
      default: return PickCode(data, OS_WIN10, OS_SERVER_NEW);
    }
  }
  if (data->major == 10) {
    if (data->minor == 0) return ClassifyWindows10(data, data->build, buildNumber);
    return PickCode(data, OS_WIN10, OS_SERVER_NEW);
  }
  // Reached for major versions other than 5, 6 and 10; a future major version therefore counts as
  // the current system, not as unknown.
  return PickCode(data, OS_WIN10, OS_SERVER_NEW);
}

void DescribeOsVersion(const OsVersionData *data, int *code, int *buildNumber, char *name, char *extra) {
  int build = 0;
  int c = OS_UNKNOWN;
  // The 9x family is tested first because its major version 4 would otherwise be taken for NT 4.0.
  if (data->family9x) {
    c = Classify9x(data);
  } else if (data->major == 3) {
    c = data->minor == 50 ? OS_NT350 : OS_NT351;
  } else if (data->major == 4) {
    c = OS_NT40;
  } else if (data->major == 5 && data->minor == 0) {
    // 2000 must be caught before the general branch, since GetTrueOsVersion does not know 5.0. A
    // non-9x major version below 3 matches no branch and stays unknown.
    c = OS_WIN2000;
  } else if (data->major >= 5) {
    c = GetTrueOsVersion(data, &build);
  }
  NameVersionCode(c, build, data, name);

  static const char kServicePack[] = "Service Pack ";
  const size_t prefix = sizeof kServicePack - 1;
  if (strncmp(data->servicePack, kServicePack, prefix) == 0) {
    char sp[8] = "(SP )";
    // Takes one character after the prefix: "Service Pack 3" gives "(SP 3)", six characters and
    // the terminator in the 8 bytes. With nothing after the prefix, "(SP )" remains.
    if (data->servicePack[prefix] != '\0') snprintf(sp, sizeof sp, "(SP %c)", data->servicePack[prefix]);
    Append(name, sp);
  }
  if (data->wow64) {
    // Added only after naming, because the switch in NameVersionCode knows the codes without the
    // offset. The test keeps a code that already has it from being shifted twice.
    if (c < OS_WOW64_OFFSET) c += OS_WOW64_OFFSET;
    Append(name, "[WOW64]");
  }
  *code = c;
  *buildNumber = build;
  snprintf(extra, OS_EXTRA_SIZE, "     ");
}

void DescribeOperatingSystem(int *code, int *buildNumber, char *name, char *extra) {
  OsVersionData data;
  GatherOsVersionData(&data);
  gOsWow64 = data.wow64;
  // A level of 0 leaves the value from before in place instead of clearing it.
  if (data.hotfixLevel > 0) gLegacyUpdateLevel = data.hotfixLevel;
  DescribeOsVersion(&data, code, buildNumber, name, extra);
}
