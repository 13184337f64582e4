// The profile (INI) seam: the Win32 calls under Wine and the native reader
// must agree on these.
#include "port/port.h"

#include <string>

#include "test_support.h"

class PortProfile : public ScratchFolderTest {
 protected:
  std::string Read(const char *section, const char *key, const char *fallback = "dflt", size_t capacity = 64) {
    char buffer[64];
    int n = ReadIniString(section, key, fallback, buffer, capacity, ini_.c_str());
    EXPECT_EQ(n, (int)std::string(buffer).size());
    return buffer;
  }
  std::string ini_;
};

TEST_F(PortProfile, ReadsValuesWithTheProfileRules) {
  ini_ = Path("a.ini");
  ASSERT_TRUE(WriteWholeFile(ini_,
                             "; a comment\r\n"
                             "[Table]\r\n"
                             "TOOL_TABLE = atc.ttl  \r\n"
                             "  Spaced Key=x y\r\n"
                             "Quoted=\"  in quotes \"\r\n"
                             "Single='q'\r\n"
                             "Half=\"open\r\n"
                             "Empty=\r\n"
                             "Number=-42abc\r\n"
                             "[Define]\n"
                             "LIGHT VECTOR=(1,0,1)\n"));
  struct Case {
    const char *section, *key, *expected;
  } cases[] = {
      {"Table", "TOOL_TABLE", "atc.ttl"},    // blanks around the value dropped
      {"TABLE", "tool_table", "atc.ttl"},    // case-insensitive section and key
      {"Table", "Spaced Key", "x y"},        // blanks inside kept
      {"Table", "Quoted", "  in quotes "},   // surrounding quotes stripped
      {"Table", "Single", "q"},
      {"Table", "Half", "\"open"},           // an unmatched quote stays
      {"Table", "Empty", ""},                // present but empty: no default
      {"Table", "Missing", "dflt"},
      {"Nowhere", "TOOL_TABLE", "dflt"},
      {"Define", "LIGHT VECTOR", "(1,0,1)"},  // LF line ends too
      {"Define", "TOOL_TABLE", "dflt"},       // keys belong to their section
  };
  for (const Case &c : cases) EXPECT_EQ(Read(c.section, c.key), c.expected) << c.section << "/" << c.key;

  EXPECT_EQ(Read("Table", "Missing", "pad  "), "pad");  // trailing blanks of the default dropped
  EXPECT_EQ(Read("Table", "TOOL_TABLE", "", 4), "atc");  // truncated to capacity - 1
  EXPECT_EQ(Read("Table", "Missing", "long default", 5), "long");

  EXPECT_EQ(ReadIniInt("Table", "Number", 7, ini_.c_str()), -42);
  EXPECT_EQ(ReadIniInt("Table", "Missing", 7, ini_.c_str()), 7);
  EXPECT_EQ(ReadIniInt("Table", "Spaced Key", 7, ini_.c_str()), 0);
}

TEST_F(PortProfile, MissingFileGivesDefaults) {
  ini_ = Path("none.ini");
  EXPECT_EQ(Read("Table", "TOOL_TABLE", "atc.ttl"), "atc.ttl");
  EXPECT_EQ(ReadIniInt("Save", "X", -1, ini_.c_str()), -1);
}

TEST_F(PortProfile, WriteKeepsOtherLinesAndReadsBack) {
  ini_ = Path("w.ini");
  ASSERT_TRUE(WriteWholeFile(ini_, "[Save]\r\nDISPLAY=0\r\nX=5\r\n[Define]\r\nSOUND=ON\r\n"));
  ASSERT_EQ(WriteIniString("Save", "display", "1", ini_.c_str()), 1);    // replaced
  ASSERT_EQ(WriteIniString("Save", "Y", "7", ini_.c_str()), 1);          // added to the section
  ASSERT_EQ(WriteIniString("DMFdata", "INITIAL SIZE", "(0,0,0,1,1,1)", ini_.c_str()), 1);  // new section
  EXPECT_EQ(ReadIniInt("Save", "DISPLAY", -1, ini_.c_str()), 1);
  EXPECT_EQ(ReadIniInt("Save", "X", -1, ini_.c_str()), 5);
  EXPECT_EQ(ReadIniInt("Save", "Y", -1, ini_.c_str()), 7);
  EXPECT_EQ(Read("Define", "SOUND"), "ON");
  EXPECT_EQ(Read("DMFdata", "INITIAL SIZE"), "(0,0,0,1,1,1)");

  ini_ = Path("new.ini");  // a file that does not exist yet is created
  ASSERT_EQ(WriteIniString("Sync", "SYNC NO", "2", ini_.c_str()), 1);
  EXPECT_EQ(ReadIniInt("Sync", "SYNC NO", 0, ini_.c_str()), 2);
}

TEST_F(PortProfile, AJapaneseValueCutToTheBufferEndsOnAWholeCharacter) {
  // 荒加工・仕上げ加工用の工程です in Shift-JIS: 15 characters of 2 bytes.
  const std::string value =
      "\x8d\x72\x89\xc1\x8d\x48\x81\x45\x8e\x64\x8f\xe3\x82\xb0\x89\xc1\x8d\x48\x97\x70\x82\xcc\x8d\x48\x92\xf6"
      "\x82\xc5\x82\xb7";
  if (!IsLeadByte(0x8d)) GTEST_SKIP() << "no Shift-JIS code page";
  ini_ = Path("j.ini");
  ASSERT_TRUE(WriteWholeFile(ini_, "[Define]\r\nPROGRESS NAME=" + value + "\r\n"));
  // A buffer of 24 takes 11 whole characters (22 bytes): the 12th would
  // need bytes 23 and 24, and the last byte is the terminator. Wine left
  // one byte of whatever the buffer held in front of the terminator.
  char buffer[24];
  memset(buffer, 'Z', sizeof buffer);
  int n = ReadIniString("Define", "PROGRESS NAME", "", buffer, sizeof buffer, ini_.c_str());
  EXPECT_EQ(std::string(buffer), value.substr(0, 22));
  EXPECT_EQ(n, 22);
  // A value that fits is whole.
  EXPECT_EQ(Read("Define", "PROGRESS NAME"), value);
}
