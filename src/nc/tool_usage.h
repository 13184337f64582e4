// The tool requirement list: with "ARBOR CHECK", "HEIGHT CHECK" or "CHIP-W
// CHECK" in its compute mode a run does not stop at those checks but
// measures what each tool would need (stick-out, flute length, tip width),
// and one line per tool use goes to the result file the run opened. The
// cutting kernels widen the maxima here while they cut; the run driver calls
// WriteToolUsageLine at each tool change (for the tool put away) and at the
// end of the run. Nothing here opens or closes the file.
#ifndef PAXLOM_NC_TOOL_USAGE_H
#define PAXLOM_NC_TOOL_USAGE_H

#include <cstddef>
#include <cstdint>

// Per-tool maxima of the compute checks; 0 after each requirement line.
extern double gArborLengthLimit;  // Lt; -1: no length is possible
extern double gNeededUnderHeadLength;  // Lu
extern double gNeededExtraLength;
extern double gMaxCutHeight;
extern double gMaxChipWidth;
extern double gMaxCentreHeight;
extern double gNeededTaperSlope;
// 1 once the tool has moved since its last line.
extern int32_t gToolMoved;

// 1 when any of the three checks is in its compute mode.
int IsAnyComputeCheckOn();

// The requirement line of the current tool (without writing it) into the
// buffer; the stick-out needed is widened first as the line asks. stopped:
// the operator ended the run; alarm: the run's ALARM (0 none). The length
// written, or -1 when it does not fit.
int FormatToolUsageLine(int32_t stopped, int32_t alarm, char *buffer, size_t capacity);

// Writes the line to gLengthReportFile when a compute check is on, the run
// cuts (gRunMode below 4) and the tool moved; the measured values and
// gToolMoved are then 0 again.
void WriteToolUsageLine(int32_t stopped, int32_t alarm);

// The measured values and gToolMoved back to 0.
void ResetToolUsageValues();

#endif
