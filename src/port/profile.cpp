// Profile reads, shared by both sides: a value cut to its buffer ends on a
// whole character.
#include "port/port.h"
#include "port/port_internal.h"

int EndOnWholeCharacter(char *text) {
  int i = 0;
  while (text[i]) {
    if (IsLeadByte((unsigned char)text[i])) {
      if (!text[i + 1]) {
        text[i] = 0;  // the trail byte was cut off
        break;
      }
      i += 2;
    } else {
      i++;
    }
  }
  return i;
}
