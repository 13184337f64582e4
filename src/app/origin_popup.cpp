// The origin popup's texts; see origin_popup.h.
#include "app/origin_popup.h"

#include <cstdio>

void MakeOriginPopupTexts(const double offset[3], int english, OriginPopupTexts *out) {
  const bool same = offset[0] == 0 && offset[1] == 0 && offset[2] == 0;
  if (english) {
    out->heading = "Control Basis Point is";
    out->state = same ? "same as Machine Basis Point." : "different from Machine One.";
    out->labels[0] = "X :";
    out->labels[1] = "Y :";
    out->labels[2] = "Z :";
    out->footer = "in Machine Coordinate.";
  } else {
    out->heading = "現在の制御座標系の原点位置は、";
    out->state = same ? "機械座標系と同一です。" : "下記のようにズレがあります";
    out->labels[0] = "Ｘ値＝";
    out->labels[1] = "Ｙ値＝";
    out->labels[2] = "Ｚ値＝";
    out->footer = "※機械座標系での位置";
  }
  for (int i = 0; i < 3; i++) snprintf(out->values[i], sizeof out->values[i], "%9.3f", offset[i]);
}
