// The verification report: a text file that describes the checked NC program
// with the figures of the last data check (RunStatistics). Its layout comes
// from the user's template "verify_form.def", whose "$" keywords are replaced
// by values; without a template a short built-in report is written. The file
// is named by [OUTPUTdata] "NAMING MODE(VERIFY)" (a fixed "verify.<suffix>"
// in "Target_VERIFYdir", or the NC file's name with "_verify.<suffix>"), and
// opened with the shell at the end unless the caller asks for quiet.
//
// Called by the report command after a successful data check; it reads the
// statistics and the settings and runs no scan itself.
#ifndef PAXLOM_NC_VERIFY_REPORT_H
#define PAXLOM_NC_VERIFY_REPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

typedef void *WindowHandle;

extern const char kVerifyTemplateName[];  // "verify_form.def"

// 1 while the work snapshot holds the work as a run of the selected NC
// program found it, so that "$VOLUME" is that program's change: a run sets
// it, selecting a program clears it (until it runs it has removed nothing,
// and the difference would be the last program's).
extern int32_t gVolumeOfSelectedRun;

// Writes the report for gNcFilePath; a non-zero quiet flag leaves it
// unopened. 1 written; 0 when the report file could not be created (the
// "Write protect" message was shown, or logged in batch mode).
int WriteVerificationReport(WindowHandle owner, int quiet);

// The report's path by the naming mode. 1, or 0 when it does not fit.
int BuildVerifyReportPath(char *path, size_t capacity);

// Every n from first to last whose flag is 1 as "%02d", separated by ",";
// "None" when none is set.
void WriteUsedNumberList(FILE *out, int32_t first, int32_t last, const uint8_t *flags);
// " hh:mm:ss", with more hour digits from 100 hours on.
void WriteHms(FILE *out, int32_t seconds);

// One template line (any length, its line end included when it has one)
// with its keywords replaced.
void WriteTemplateLine(FILE *out, const char *line, size_t length);
// The report without a template.
void WriteBuiltInReport(FILE *out);

#endif
