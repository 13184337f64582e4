// REPLACE, CODE CHECK, OPTIONAL BLOCK SKIP and the stop test; see
// block_filter.h. The rules come from the controller definition; nothing here
// reads files.
#include "nc/block_filter.h"

#include <cctype>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "mainwnd/run_driver.h"
#include "nc/comment_tools.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "nc/nc_words.h"
#include "port/port.h"

int32_t gNcErrorColumn = 0;
char gNcErrorChar = 0;
char gNcErrorTrail = 0;

namespace {
// Letters compare without case; the two bytes of a double-byte character
// compare exactly (its second byte may look like a letter: "Ｘ" is 82 77, "８"
// 82 57).
int MatchesIgnoringCase(const char *text, const char *word, int32_t length) {
  for (int32_t i = 0; i < length; i++) {
    if (IsLeadByte((unsigned char)text[i]) && i + 1 < length) {
      if (text[i] != word[i] || text[i + 1] != word[i + 1]) return 0;
      i++;
    } else if (toupper((unsigned char)text[i]) != toupper((unsigned char)word[i])) {
      return 0;
    }
  }
  return 1;
}

// The last M number of the block outside comments (-1 when none); each
// comment goes to the tool definition from comments on the way.
int32_t LastMCode(const char *text) {
  int32_t last = -1;
  int32_t n = (int32_t)strlen(text);
  int32_t i = 0;
  while (i < n) {
    if (text[i] == ';' && SemicolonStartsComment()) break;
    if (text[i] == 'M') {
      int32_t p = i + 1;
      ReadIntWord(&p, text, &last);
      i = p > i ? p : i + 1;
    } else if (text[i] == '(') {
      if (gReadPluginIndex < 0) DefineToolFromComment();
      SkipComment(&i, text);
    } else {
      i++;
    }
  }
  return last;
}

int ContainsBytes(const char *text, const char *what, int32_t length) {
  if (length <= 0) return 0;
  for (const char *p = text; *p; p++)
    if (strncmp(p, what, (size_t)length) == 0) return 1;
  return 0;
}
}  // namespace

void ReplaceTextInLine(char *at, int32_t fromLength, const char *to, int32_t toLength) {
  size_t rest = strlen(at + fromLength);
  memmove(at + toLength, at + fromLength, rest + 1);
  memcpy(at, to, (size_t)toLength);
}

void ApplyReplaceRules(int32_t *length, char *text) {
  int32_t hitAt[REPLACE_HITS_MAX], hitRule[REPLACE_HITS_MAX];
  int hits = 0;
  int32_t n = *length;
  for (int32_t i = 0; i < n && hits < REPLACE_HITS_MAX;) {
    int rule = -1;
    for (int r = 0; r < gReplaceCount; r++) {
      int32_t m = gReplaceFromLength[r];
      if (m <= n - i && MatchesIgnoringCase(text + i, gReplaceFrom[r], m)) {
        rule = r;
        break;
      }
    }
    if (rule >= 0) {
      hitAt[hits] = i;
      hitRule[hits] = rule;
      hits++;
      i += gReplaceFromLength[rule];
      if (i >= n) break;
    }
    // The character right after a hit never starts another one; no rule
    // starts on the second byte of a double-byte character.
    i = NextCharPosition(text, i);
  }
  int32_t shift = 0;
  for (int h = 0; h < hits; h++) {
    int32_t delta = gReplaceToLength[hitRule[h]] - gReplaceFromLength[hitRule[h]];
    // Keep room for the line end and the terminator.
    if (n + delta > BLOCK_TEXT_SIZE - 2) continue;
    ReplaceTextInLine(text + hitAt[h] + shift, gReplaceFromLength[hitRule[h]], gReplaceTo[hitRule[h]],
                      gReplaceToLength[hitRule[h]]);
    shift += delta;
    n += delta;
  }
  *length = n;
}

int32_t CheckBlockCharacters(const char *text, int32_t *column) {
  int32_t n = (int32_t)strlen(text);
  for (int k = 0; k < 2 && n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'); k++) n--;
  // A DOS end mark (1A) that an editor put last is the file's end, which no
  // editor shows, not a character of the program.
  while (n > 0 && text[n - 1] == '\x1A') n--;
  int points = 0;
  for (int32_t i = 0; i < n; i++) {
    char c = text[i];
    if (gCheckCharCount > 0 && gCheckChars && !(c >= '0' && c <= '9') &&
        !memchr(gCheckChars, c, (size_t)gCheckCharCount)) {
      gNcErrorCode = 4;
      gNcErrorColumn = *column = i + 1;
      gNcErrorChar = c;
      gNcErrorTrail = IsLeadByte((unsigned char)c) && i + 1 < n ? text[i + 1] : 0;
      return 1;
    }
    if (c == '(') {
      while (i + 1 < n && text[i + 1] != ')') i++;
      continue;
    }
    if ((c >= 'A' && c <= 'Z') || c == '#') {
      points = 0;
    } else if (c == '.' && ++points > 1) {
      gNcErrorCode = 5;
      gNcErrorColumn = *column = i + 1;
      gNcErrorChar = c;
      return 1;
    }
  }
  return 0;
}

int32_t IsBlockSkipped() {
  if (gBlockText[0] != '/') return 0;
  char c = gBlockText[1];
  if (c >= '1' && c <= '9') return gBlockSkipSwitches[c - '0'] ? 1 : 0;
  return (gBlockSkipSwitches[0] || gBlockSkipSwitches[1]) ? 1 : 0;
}

int32_t IsStopBlock(const char *text) {
  if (gStopRequest) {
    gStopRequest = 0;
    return 1;
  }
  switch (gStopOption) {
    case 1:
      if (gReadPluginIndex >= 0 || !strstr(text, "M0")) return 0;
      return LastMCode(text) == 0;
    case 2: {
      if (!strchr(text, 'M')) return 0;
      int32_t m = LastMCode(text);
      return m == 0 || m == 1;
    }
    case 3:
      return 1;
    case 4:
      if (gReadPluginIndex >= 0) return 0;
      for (int i = 0; i < gStopCharCount; i++)
        if (ContainsBytes(text, gStopCharacters[i], gStopCharLengths[i])) return 1;
      return 0;
    default:
      return 0;
  }
}

int32_t IsStopAtCurrentBlock() {
  if (gPreReadBlocks > 0 && gPreReadBuffer.count > 0) {
    int32_t pos = gPreReadBuffer.pos;
    if (pos < 0 || pos >= gPreReadBuffer.count) pos = 0;
    return IsStopBlock(gPreReadBuffer.texts[pos]);
  }
  return IsStopBlock(gBlockText);
}
