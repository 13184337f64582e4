// The origin popup's texts: the state line says whether the control origin
// is the machine origin (all three offsets exactly 0), the values are
// "%9.3f", in English and Japanese.
#include <gtest/gtest.h>

#include <cstring>

#include "app/origin_popup.h"

namespace {

TEST(OriginPopupText, StateLineAndValues) {
  struct Case {
    double offset[3];
    int english;
    const char *state;
    const char *values[3];
  } cases[] = {
      {{0, 0, 0}, 1, "same as Machine Basis Point.", {"    0.000", "    0.000", "    0.000"}},
      {{0, 0, 0.001}, 1, "different from Machine One.", {"    0.000", "    0.000", "    0.001"}},
      {{-0.0, 0, 0}, 1, "same as Machine Basis Point.", {"   -0.000", "    0.000", "    0.000"}},
      // Below the shown precision is still off the machine origin.
      {{0.0004, 0, 0}, 1, "different from Machine One.", {"    0.000", "    0.000", "    0.000"}},
      {{-150.25, 1234.5, -99999.125}, 1, "different from Machine One.", {" -150.250", " 1234.500", "-99999.125"}},
      {{0, 0, 0}, 0, "機械座標系と同一です。", {"    0.000", "    0.000", "    0.000"}},
      {{10, 0, 0}, 0, "下記のようにズレがあります", {"   10.000", "    0.000", "    0.000"}},
  };
  for (const Case &c : cases) {
    OriginPopupTexts texts;
    MakeOriginPopupTexts(c.offset, c.english, &texts);
    EXPECT_STREQ(texts.state, c.state) << c.offset[0] << " " << c.offset[2];
    for (int i = 0; i < 3; i++) EXPECT_STREQ(texts.values[i], c.values[i]) << c.offset[i];
  }
}

TEST(OriginPopupText, HeadingsByLanguage) {
  const double zero[3] = {0, 0, 0};
  OriginPopupTexts en, ja;
  MakeOriginPopupTexts(zero, 1, &en);
  MakeOriginPopupTexts(zero, 0, &ja);
  EXPECT_STREQ(en.heading, "Control Basis Point is");
  EXPECT_STREQ(en.footer, "in Machine Coordinate.");
  EXPECT_STREQ(en.labels[0], "X :");
  EXPECT_STREQ(en.labels[1], "Y :");
  EXPECT_STREQ(en.labels[2], "Z :");
  EXPECT_STREQ(ja.heading, "現在の制御座標系の原点位置は、");
  EXPECT_STREQ(ja.footer, "※機械座標系での位置");
  EXPECT_STREQ(ja.labels[0], "Ｘ値＝");
  EXPECT_STREQ(ja.labels[2], "Ｚ値＝");
}

}  // namespace
