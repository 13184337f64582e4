// The words of the blocks compensation reads ahead; see comp_block_words.h.
// Blocks are known by the numbers compensation gives them as it reads
// (compensation.h); the moves it hands out carry the number of their block.
#include "nc/comp_block_words.h"

#include <climits>
#include <cstring>

#include "nc/comp_lookahead.h"
#include "nc/compensation.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"

namespace {

// The modal state a block's words set.
struct WordsInForce {
  int32_t spindleDir;
  int32_t selectedTool;
  double spindleSpeed;
};

enum { SET_SPINDLE_DIR = 1, SET_SPINDLE_SPEED = 2, SET_SELECTED_TOOL = 4 };

struct BlockWords {
  int32_t seq, lineNo;
  int32_t mCode, toolWord, spindleWord;
  int32_t mCount;
  int32_t mCodes[BLOCK_M_CODES_MAX];
  int32_t dwellBlock;  // G04, for `dwell` seconds
  double dwell;
  WordsInForce after;  // what the block left
  int32_t sets;        // SET_ bits: which of it the block changed
};

// Blocks with words between two elements are few (the held tool-axis moves
// keep at most COMP_Z_MOVE_MAX); more than this fold into the last, which
// then acts for all.
enum { WAITING_MAX = 16 };
BlockWords sWaiting[WAITING_MAX];
int32_t sWaitingCount;
WordsInForce sInForce;

WordsInForce CurrentWords() { return {gNcModalState.spindleDir, gNcModalState.selectedTool, gSpindleSpeed}; }

void PutInForce(const WordsInForce &w, int32_t sets) {
  if (sets & SET_SPINDLE_DIR) gNcModalState.spindleDir = w.spindleDir;
  if (sets & SET_SELECTED_TOOL) gNcModalState.selectedTool = w.selectedTool;
  if (sets & SET_SPINDLE_SPEED) gSpindleSpeed = w.spindleSpeed;
}

void AppendMCodes(int32_t *codes, int32_t *count, const int32_t *more, int32_t moreCount) {
  for (int32_t i = 0; i < moreCount && *count < BLOCK_M_CODES_MAX; i++) codes[(*count)++] = more[i];
}

// b's words join a's, which takes b's place.
void Fold(BlockWords &a, const BlockWords &b) {
  a.seq = b.seq;
  a.lineNo = b.lineNo;
  if (b.mCode >= 0) a.mCode = b.mCode;
  if (b.toolWord) a.toolWord = b.toolWord;
  if (b.spindleWord) a.spindleWord = b.spindleWord;
  AppendMCodes(a.mCodes, &a.mCount, b.mCodes, b.mCount);
  if (b.dwellBlock) a.dwell = a.dwellBlock ? a.dwell + b.dwell : b.dwell;
  a.dwellBlock |= b.dwellBlock;
  a.sets |= b.sets;
  if (b.sets & SET_SPINDLE_DIR) a.after.spindleDir = b.after.spindleDir;
  if (b.sets & SET_SELECTED_TOOL) a.after.selectedTool = b.after.selectedTool;
  if (b.sets & SET_SPINDLE_SPEED) a.after.spindleSpeed = b.after.spindleSpeed;
}

// Block number of the next move handed out, in the order NextMove serves
// them: INT32_MIN for a sub-move of the move just handed out, INT32_MAX
// when the next block is still to be read.
int32_t NextMoveSeq() {
  if (gRapidSplitList.count > 0) return INT32_MIN;
  if (gCompZMoves.count > gCompZMoves.served) return CompNextMoveSeq();
  if (gSegmentList.count > 0 || HasCycleHolesLeft() || gRefReturnStage == 1) return INT32_MIN;
  if (HasCommittedCompSegments() || (gCompState != 0 && !IsCompStartPending())) return CompNextMoveSeq();
  return INT32_MAX;
}

}  // namespace

void NoteWordsInForce() { sInForce = CurrentWords(); }

void KeepCompBlockWords(int32_t seq) {
  NcModalState &m = gNcModalState;
  BlockWords w = {};
  w.seq = seq;
  w.lineNo = gCurrentMove.lineNo;
  w.mCode = m.mCode;
  w.toolWord = m.toolWord;
  w.spindleWord = gSpindleWord;
  AppendMCodes(w.mCodes, &w.mCount, gBlockMCodes, gBlockMCodeCount);
  w.dwellBlock = gDwellBlock;
  w.dwell = m.dwell;
  w.after = CurrentWords();
  if (w.after.spindleDir != sInForce.spindleDir) w.sets |= SET_SPINDLE_DIR;
  if (w.after.selectedTool != sInForce.selectedTool) w.sets |= SET_SELECTED_TOOL;
  if (w.after.spindleSpeed != sInForce.spindleSpeed) w.sets |= SET_SPINDLE_SPEED;
  PutInForce(sInForce, w.sets);
  // Taken away: the next block read starts without them.
  m.mCode = -1;
  m.toolWord = 0;
  gSpindleWord = 0;
  gBlockMCodeCount = 0;
  gDwellBlock = 0;
  if (w.mCount == 0 && w.mCode < 0 && !w.toolWord && !w.spindleWord && !w.dwellBlock && !w.sets) return;
  if (sWaitingCount < WAITING_MAX)
    sWaiting[sWaitingCount++] = w;
  else
    Fold(sWaiting[WAITING_MAX - 1], w);
}

void ActCompBlockWords(int32_t seq) {
  NcModalState &m = gNcModalState;
  m.mCode = -1;
  m.toolWord = 0;
  gSpindleWord = 0;
  gBlockMCodeCount = 0;
  gDwellBlock = 0;
  int32_t n = 0;
  for (; n < sWaitingCount && sWaiting[n].seq <= seq; n++) {
    const BlockWords &w = sWaiting[n];
    if (w.mCode >= 0) m.mCode = w.mCode;
    if (w.toolWord) m.toolWord = w.toolWord;
    if (w.spindleWord) gSpindleWord = w.spindleWord;
    AppendMCodes(gBlockMCodes, &gBlockMCodeCount, w.mCodes, w.mCount);
    if (w.dwellBlock) {
      gDwellBlock = 1;
      m.dwell = w.dwell;
    }
    PutInForce(w.after, w.sets);
  }
  if (n == 0) return;
  sWaitingCount -= n;
  memmove(sWaiting, sWaiting + n, (size_t)sWaitingCount * sizeof sWaiting[0]);
}

int32_t HasWaitingBlockWords() { return sWaitingCount > 0 && sWaiting[0].seq < NextMoveSeq(); }

int32_t ServeWaitingBlockWords() {
  if (!HasWaitingBlockWords()) return 0;
  CurrentMove &mv = gCurrentMove;
  memcpy(mv.start, mv.end, sizeof mv.start);
  gTargetGiven = 0;
  const int32_t line = sWaiting[0].lineNo;
  ActCompBlockWords(sWaiting[0].seq);
  mv.lineNo = line;
  return 1;
}

void ResetCompBlockWords() {
  sWaitingCount = 0;
  sInForce = {};
}
