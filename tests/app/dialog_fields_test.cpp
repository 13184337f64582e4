// A field's text read as a two-operand expression, and a number written
// so that the field reads back as it.
#include "app/dialog_fields.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(DialogFieldTest, ExpressionTakesOneOperatorAfterTheFirstNumber) {
  struct Case {
    const char *text;
    double value;
    int found;
  } cases[] = {
      {"10*2", 20.0, 1},
      {"-5-3", -8.0, 1},    // the leading sign is the number's own
      {"7/0", 7.0, 1},      // a division by zero keeps the first number
      {"1.5+2.25", 3.75, 1},
      {"3*-2", -6.0, 1},
      {"  12.5", 12.5, 0},  // no operator: the number itself
      {"-4", -4.0, 0},
      {"", 0.0, 0},
      {"abc", 0.0, 0},
  };
  for (const Case &c : cases) {
    double value = 99.0;
    EXPECT_EQ(EvaluateSimpleExpression(c.text, &value), c.found) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

// What a user types into one field is shown in another (the pitch typed in
// the pitch dialog, the definition dialog's field): a number too long for
// the field must not come back as its first 24 digits (1e30 read as 1e23).
TEST(DialogFieldTest, NumbersTooLongForAFieldReadBackAsThemselves) {
  struct Case {
    const char *format;
    double value;
    const char *text;  // null: shorter form, read back exactly
  } cases[] = {
      {"%8.3f", 120.5, " 120.500"},
      {"%5.3f", 0.5, "0.500"},
      {"%.0f", 7, "7"},
      // 21 characters fit as they are.
      {"%9.3f", 12345678901234568.0, "12345678901234568.000"},
      {"%8.3f", 1e30, nullptr},
      {"%8.3f", -1e30, nullptr},
      {"%5.3f", 99999999999999999999999.0, nullptr},
      {"%9.3f", -1.7e308, nullptr},
      {"%.0f", 1e25, nullptr},
  };
  for (const Case &c : cases) {
    char text[DIALOG_FIELD_TEXT_SIZE];
    FormatFieldNumber(text, c.format, c.value);
    if (c.text) {
      EXPECT_STREQ(text, c.text);
      continue;
    }
    EXPECT_LT(strlen(text), (size_t)DIALOG_FIELD_TEXT_SIZE) << c.value;
    EXPECT_EQ(atof(text), c.value) << text;
  }
}

TEST(DialogFieldTest, SeparatorsLeaveMoreThanFifteenDigitsAlone) {
  char text[24] = "123456789012345";
  EXPECT_EQ(InsertThousandsSeparators(text), 19);
  EXPECT_STREQ(text, "123,456,789,012,345");
  char longer[24] = "1234567890123456";
  EXPECT_EQ(InsertThousandsSeparators(longer), 16);
  EXPECT_STREQ(longer, "1234567890123456");
}

}  // namespace
