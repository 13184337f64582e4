// A field's text read as a two-operand expression.
#include <gtest/gtest.h>

#include "app/dialog_fields.h"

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

TEST(DialogFieldTest, SeparatorsLeaveMoreThanFifteenDigitsAlone) {
  char text[24] = "123456789012345";
  EXPECT_EQ(InsertThousandsSeparators(text), 19);
  EXPECT_STREQ(text, "123,456,789,012,345");
  char longer[24] = "1234567890123456";
  EXPECT_EQ(InsertThousandsSeparators(longer), 16);
  EXPECT_STREQ(longer, "1234567890123456");
}

}  // namespace
