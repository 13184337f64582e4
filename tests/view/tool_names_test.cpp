// Display names of tools: own names first, "No Tool", the kind names in both
// languages, and cutting at the buffer's capacity.
#include "view/tool_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"

namespace {

ToolRecord Tool(int kind, float diameter = 10, float e = 0) {
  ToolRecord t{};
  t.defined = 1;
  t.kind = kind;
  t.diameter = diameter;
  t.cornerCentreRadius = e;
  return t;
}

class ToolNames : public ::testing::Test {
 protected:
  void TearDown() override { gEnglishUi = 0; }
  std::string Name(const ToolRecord &t) {
    char out[64];
    GetToolTypeName(t, out, sizeof out);
    return out;
  }
};

TEST_F(ToolNames, KindNamesInBothLanguages) {
  struct Case {
    ToolRecord tool;
    const char *english, *japanese;
  } cases[] = {
      {Tool(TOOL_KIND_BALL), "Ball End mill", "ボールエンドミル"},
      {Tool(TOOL_KIND_FLAT), "Flat End mill", "フラットエンドミル"},
      {Tool(TOOL_KIND_BULL), "Bull End mill", "ブルエンドミル"},
      {Tool(TOOL_KIND_TAPER_BALL), "Taper Ball End mill", "テーパーボールエンドミル"},
      {Tool(TOOL_KIND_VERTICAL), "Vertical Mill", "バーティカルミル"},
      // d/2 = 5 against the ellipse's half width e: 5 >= 5 is a plain oval.
      {Tool(TOOL_KIND_OVAL, 10, 5), "Oval Mill", "オーバルミル"},
      {Tool(TOOL_KIND_OVAL, 10, 5.5f), "Oval-R Mill", "複合楕円ミル"},
      {Tool(TOOL_KIND_7), "T-Throw", "Tスロー"},
      {Tool(TOOL_KIND_RADIUS), "Radius Mill", "ラジアスミル"},
      {Tool(TOOL_KIND_KEGAKI), "Kegaki Tool", "ケガキ工具"},
      {Tool(TOOL_KIND_GENERAL), "Other Tool", "その他の工具"},
      {Tool(TOOL_KIND_8), "Other Tool", "その他の工具"},
  };
  for (const Case &c : cases) {
    gEnglishUi = 1;
    EXPECT_EQ(Name(c.tool), c.english) << "kind " << c.tool.kind;
    gEnglishUi = 0;
    EXPECT_EQ(Name(c.tool), c.japanese) << "kind " << c.tool.kind;
  }
}

TEST_F(ToolNames, OwnNameComesFirstAndUndefinedIsNoTool) {
  char name[] = "D10 ROUGH";
  ToolRecord named = Tool(TOOL_KIND_FLAT);
  named.name = name;
  EXPECT_EQ(Name(named), "D10 ROUGH");
  char empty[] = "";
  named.name = empty;
  EXPECT_EQ(Name(named), "フラットエンドミル");

  ToolRecord none{};
  gEnglishUi = 1;
  EXPECT_EQ(Name(none), "No Tool");
  gEnglishUi = 0;
  EXPECT_EQ(Name(none), "工具無し");
}

TEST_F(ToolNames, LongNamesAreCutAtTheCapacity) {
  std::string longName(300, 'N');
  ToolRecord t = Tool(TOOL_KIND_BALL);
  t.name = &longName[0];
  char out[8];
  memset(out, '#', sizeof out);
  GetToolTypeName(t, out, 5);
  EXPECT_STREQ(out, "NNNN");
  EXPECT_EQ(out[5], '#');  // nothing written past the given capacity

  memset(out, '#', sizeof out);
  GetToolTypeName(t, out, 0);
  EXPECT_EQ(out[0], '#');
}

}  // namespace
