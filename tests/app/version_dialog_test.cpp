// The version dialog's texts: the wheel type, the work size in KB with
// separators (or "undefined " without a work) and the OS line.
#include <gtest/gtest.h>

#include "app/version_dialog.h"

namespace {

TEST(VersionDialogText, WheelWorkSizeAndOs) {
  EXPECT_STREQ(GetWheelTypeText(1), "(Wheel Type/98)");
  EXPECT_STREQ(GetWheelTypeText(2), "(Wheel Type/NT)");
  EXPECT_EQ(GetWheelTypeText(0), nullptr);  // the resource's "（No Wheel）" stays
  EXPECT_EQ(GetWheelTypeText(3), nullptr);
  struct Case {
    unsigned bytes;
    const char *text;
  } cases[] = {
      {0, "undefined "},
      {1023, "0"},                     // shifted right by 10
      {1024 * 999, "999"},
      {1024 * 1000 + 1023, "1,000"},
      {1024u * 1234567u, "1,234,567"},
  };
  for (const Case &c : cases) {
    char text[32];
    FormatWorkSizeKb(c.bytes, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.bytes;
  }
  char line[64];
  FormatOsLine("10 Ver 22H2", line, sizeof line);
  EXPECT_STREQ(line, "OS: Windows 10 Ver 22H2");
}

}  // namespace
