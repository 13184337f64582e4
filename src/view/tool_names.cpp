#include "view/tool_names.h"

#include <cstdio>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"

namespace {

const char *KindName(const ToolRecord &tool) {
  const bool en = gEnglishUi != 0;
  switch (tool.kind) {
    case TOOL_KIND_BALL: return en ? "Ball End mill" : "ボールエンドミル";
    case TOOL_KIND_FLAT: return en ? "Flat End mill" : "フラットエンドミル";
    case TOOL_KIND_BULL: return en ? "Bull End mill" : "ブルエンドミル";
    case TOOL_KIND_TAPER_BALL: return en ? "Taper Ball End mill" : "テーパーボールエンドミル";
    case TOOL_KIND_VERTICAL: return en ? "Vertical Mill" : "バーティカルミル";
    case TOOL_KIND_OVAL:
      // An ellipse wider than the cutter's radius leaves a corner arc: the
      // compound oval.
      if (tool.diameter / 2 >= tool.cornerCentreRadius) return en ? "Oval Mill" : "オーバルミル";
      return en ? "Oval-R Mill" : "複合楕円ミル";
    case TOOL_KIND_7: return en ? "T-Throw" : "Tスロー";
    case TOOL_KIND_RADIUS: return en ? "Radius Mill" : "ラジアスミル";
    case TOOL_KIND_KEGAKI: return en ? "Kegaki Tool" : "ケガキ工具";
    default: return en ? "Other Tool" : "その他の工具";
  }
}

}  // namespace

void GetToolTypeName(const ToolRecord &tool, char *out, size_t capacity) {
  if (!out || capacity == 0) return;
  const char *name;
  if (tool.name && tool.name[0])
    name = tool.name;
  else if (!tool.defined)
    name = gEnglishUi ? "No Tool" : "工具無し";
  else
    name = KindName(tool);
  snprintf(out, capacity, "%s", name);
}
