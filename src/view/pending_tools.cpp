// Stand-in state of pending_tools.h.
#include "view/pending_tools.h"

#include <cstring>

int32_t gSilhouetteMode = 0;

namespace {
#define DEFAULT_TOOL_PARAM_LABELS                                                                          \
  {                                                                                                        \
    "直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角", "有効", "突出", "TopR", "Cp-w", "首下", "Tp-L", "Ｓ径", \
        "ARad", "BRad", "Aang", "Bang", "内高", "上径",                                                    \
  }
const char kDefaultToolParamLabels[TOOL_PARAM_LABEL_COUNT][5] = DEFAULT_TOOL_PARAM_LABELS;
}  // namespace

char gToolParamLabels[TOOL_PARAM_LABEL_COUNT][5] = DEFAULT_TOOL_PARAM_LABELS;

void ResetPendingViewForTools() {
  gSilhouetteMode = 0;
  memcpy(gToolParamLabels, kDefaultToolParamLabels, sizeof gToolParamLabels);
}
