// The version decision: made-up version data for each family of Windows and
// the code, build number and name they must give.
#include "app/sysinfo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
const int W = OS_PRODUCT_WORKSTATION;
const int S = OS_PRODUCT_SERVER;
const int DC = OS_PRODUCT_DOMAIN_CONTROLLER;
const unsigned HOME = OS_SUITE_PERSONAL;

struct VersionCase {
  const char *label;
  int family9x, major, minor, build;
  const char *servicePack;
  int productType;
  unsigned suiteMask;
  int trueMajor, trueMinor, trueBuild;  // trueMajor 0: RtlGetVersion gave nothing
  int wow64, hotfixLevel;
  const char *hotfixSuffix;
  int code, buildNumber;
  const char *name;
};

const VersionCase kCases[] = {
    // Windows 10 and 11 reporting 6.2, corrected by the true version.
    {"10 22H2", 0, 6, 2, 9200, "", W, 0, 10, 0, 19045, 0, 0, "", 75, 19045, "10 Ver 22H2"},
    {"11 22H2", 0, 6, 2, 9200, "", W, 0, 10, 0, 22621, 0, 0, "", 75, 22621, "11 Ver 22H2"},
    {"11 preview", 0, 6, 2, 9200, "", W, 0, 10, 0, 21996, 0, 0, "", 75, 21996, "11 Ver PREV"},
    {"11 unnamed", 0, 6, 2, 9200, "", W, 0, 10, 0, 22631, 0, 0, "", 75, 22631, "11 Build22631"},
    {"10 unnamed", 0, 6, 2, 9200, "", W, 0, 10, 0, 18362, 0, 0, "", 75, 18362, "10 Build18362"},
    {"10 1607", 0, 6, 2, 9200, "", W, 0, 10, 0, 14393, 0, 0, "", 70, 14393, "10 Ver 1607"},
    {"Server 2016", 0, 6, 2, 9200, "", S, 0, 10, 0, 14393, 0, 0, "", 71, 14393, "Server 2016"},
    {"Server 2019", 0, 6, 2, 9200, "", S, 0, 10, 0, 17763, 0, 0, "", 76, 17763, "Server 2019"},
    {"Server 20H2", 0, 6, 2, 9200, "", S, 0, 10, 0, 19042, 0, 0, "", 76, 19042, "Server,version20H2"},
    {"Server 2022", 0, 6, 2, 9200, "", S, 0, 10, 0, 20348, 0, 0, "", 76, 20348, "Server 2022 21H2"},
    {"Server unnamed", 0, 6, 2, 9200, "", S, 0, 10, 0, 25398, 0, 0, "", 76, 25398, "Server Build25398"},
    {"8.1 as 6.2", 0, 6, 2, 9200, "", W, 0, 6, 3, 9600, 0, 0, "", 65, 0, "8.1"},
    {"8", 0, 6, 2, 9200, "", W, 0, 0, 0, 0, 0, 0, "", 60, 0, "8"},
    {"Server 2012", 0, 6, 2, 9200, "", S, 0, 6, 2, 9200, 0, 0, "", 61, 0, "Server 2012"},
    // The same systems when the manifest lets them report 10.0.
    {"10 22H2 reported", 0, 10, 0, 19045, "", W, 0, 10, 0, 19045, 0, 0, "", 75, 19045, "10 Ver 22H2"},
    {"11 21H2 reported", 0, 10, 0, 22000, "", W, 0, 10, 0, 22000, 0, 0, "", 75, 22000, "11 Ver 21H2"},
    {"10 1507 reported", 0, 10, 0, 10240, "", W, 0, 10, 0, 10240, 0, 0, "", 70, 10240, "10 Ver 1507"},
    {"Server 2019 reported", 0, 10, 0, 17763, "", S, 0, 10, 0, 17763, 0, 0, "", 76, 17763, "Server 2019"},
    // Vista to 8.1.
    {"7 SP1", 0, 6, 1, 7601, "Service Pack 1", W, 0, 0, 0, 0, 0, 0, "", 50, 0, "7(SP 1)"},
    {"7 SP1 WOW64", 0, 6, 1, 7601, "Service Pack 1", W, 0, 0, 0, 0, 1, 0, "", 150, 0, "7(SP 1)[WOW64]"},
    {"Server 2008 R2", 0, 6, 1, 7601, "", S, 0, 0, 0, 0, 1, 0, "", 151, 0, "Server 2008 R2[WOW64]"},
    {"Vista SP2", 0, 6, 0, 6002, "Service Pack 2", W, 0, 0, 0, 0, 0, 0, "", 40, 0, "Vista(SP 2)"},
    {"Server 2008 DC", 0, 6, 0, 6002, "", DC, 0, 0, 0, 0, 0, 0, "", 41, 0, "Server 2008"},
    {"Server 2012 R2", 0, 6, 3, 9600, "", S, 0, 0, 0, 0, 0, 0, "", 66, 0, "Server 2012(R2)"},
    {"6.4", 0, 6, 4, 9841, "", W, 0, 0, 0, 0, 0, 0, "", 75, 0, "10"},
    // XP, 2003 and 2000 with the legacy update keys.
    {"XP Home SP3", 0, 5, 1, 2600, "Service Pack 3", W, HOME, 0, 0, 0, 0, 2, "_XP", 24, 0, "XP Home(SP 3)"},
    {"XP Pro S2 key", 0, 5, 1, 2600, "", W, 0, 0, 0, 0, 0, 3, "_S2", 25, 0, "XP Pro_S2"},
    {"XP x64", 0, 5, 2, 3790, "Service Pack 2", W, 0, 0, 0, 0, 1, 0, "", 125, 0, "XP(SP 2)[WOW64]"},
    {"XP x64 Home", 0, 5, 2, 3790, "", W, HOME, 0, 0, 0, 0, 0, "", 124, 0, "XP Home"},
    {"Server 2003", 0, 5, 2, 3790, "", S, 0, 0, 0, 0, 0, 3, "_S2", 30, 0, "Server 2003"},
    {"2000 XP key", 0, 5, 0, 2195, "Service Pack 4", W, 0, 0, 0, 0, 0, 2, "_XP", 23, 0, "2000_XP(SP 4)"},
    {"2000 own key", 0, 5, 0, 2195, "", W, 0, 0, 0, 0, 0, 1, "_2K", 23, 0, "2000"},
    // NT 3 and 4.
    {"NT4 SP6", 0, 4, 0, 1381, "Service Pack 6", W, 0, 0, 0, 0, 0, 0, "", 22, 0, "NT4.0(SP 6)"},
    {"NT3.50", 0, 3, 50, 807, "", W, 0, 0, 0, 0, 0, 0, "", 20, 0, "NT3.50"},
    {"NT3.51", 0, 3, 51, 1057, "", W, 0, 0, 0, 0, 0, 0, "", 21, 0, "NT3.51"},
    // The 9x family tells its editions by the service-pack text.
    {"95", 1, 4, 0, 950, "", 0, 0, 0, 0, 0, 0, 0, "", 10, 0, "95"},
    {"95 OSR2", 1, 4, 0, 1111, " B", 0, 0, 0, 0, 0, 0, 0, "", 11, 0, "95 OSR2"},
    {"98", 1, 4, 10, 1998, "", 0, 0, 0, 0, 0, 0, 0, "", 12, 0, "98"},
    {"98 SE", 1, 4, 10, 2222, " A ", 0, 0, 0, 0, 0, 0, 0, "", 13, 0, "98 Second Edition"},
    {"Me", 1, 4, 90, 3000, "", 0, 0, 0, 0, 0, 0, 0, "", 14, 0, "Me"},
    {"9x unknown minor", 1, 4, 20, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 0, 0, ""},
    {"Win32s", 1, 3, 10, 0, "", 0, 0, 0, 0, 0, 0, 0, "", 1, 0, "3.1 with Win32s"},
};

OsVersionData MakeData(const VersionCase &c) {
  OsVersionData d;
  memset(&d, 0, sizeof d);
  d.wow64 = c.wow64;
  d.hotfixLevel = c.hotfixLevel;
  strcpy(d.hotfixSuffix, c.hotfixSuffix);
  d.family9x = c.family9x;
  d.major = c.major;
  d.minor = c.minor;
  d.build = c.build;
  strcpy(d.servicePack, c.servicePack);
  d.haveExtended = !c.family9x && c.major >= 5;
  d.productType = c.productType;
  d.suiteMask = c.suiteMask;
  d.haveTrueVersion = c.trueMajor != 0;
  d.trueMajor = c.trueMajor;
  d.trueMinor = c.trueMinor;
  d.trueBuild = c.trueBuild;
  return d;
}
}  // namespace

TEST(SystemInfo, DescribesEachVersion) {
  for (const VersionCase &c : kCases) {
    SCOPED_TRACE(c.label);
    OsVersionData data = MakeData(c);
    int code = -1, build = -1;
    char name[OS_NAME_SIZE] = "junk";
    char extra[OS_EXTRA_SIZE] = "junk";
    DescribeOsVersion(&data, &code, &build, name, extra);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(build, c.buildNumber);
    EXPECT_STREQ(name, c.name);
    EXPECT_STREQ(extra, "     ");
  }
}

TEST(SystemInfo, MissingExtendedStructureCountsAsWorkstation) {
  VersionCase c = {"7", 0, 6, 1, 7601, "", S, 0, 0, 0, 0, 0, 0, "", 50, 0, "7"};
  OsVersionData data = MakeData(c);
  data.haveExtended = 0;
  int build = 0;
  EXPECT_EQ(GetTrueOsVersion(&data, &build), OS_WIN7);
}

TEST(SystemInfo, ServicePackPrefixWithoutNumberStillCloses) {
  VersionCase c = {"7", 0, 6, 1, 7601, "Service Pack ", W, 0, 0, 0, 0, 0, 0, "", 50, 0, ""};
  OsVersionData data = MakeData(c);
  int code, build;
  char name[OS_NAME_SIZE], extra[OS_EXTRA_SIZE];
  DescribeOsVersion(&data, &code, &build, name, extra);
  EXPECT_STREQ(name, "7(SP )");
}

TEST(SystemInfo, ReleaseNamesOfBuilds) {
  struct {
    int build;
    const char *client, *windows11;
  } cases[] = {
      {0, "", ""},
      {10586, " Ver 1511", " Build10586"},
      {19041, " Ver 2004", " Build19041"},
      {22000, " Build22000", " Ver 21H2"},
      {12345, " Build12345", " Build12345"},
  };
  for (const auto &c : cases) {
    char text[24] = "junk";
    DescribeWindowsClientBuild(c.build, text);
    EXPECT_STREQ(text, c.client) << c.build;
    DescribeWindows11Build(c.build, text);
    EXPECT_STREQ(text, c.windows11) << c.build;
  }
}
