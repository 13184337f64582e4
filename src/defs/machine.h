// The machine definition file (MTL): name, tool change, rapid rates,
// accelerations, maximum feed rates and the square attachments that can be
// mounted between spindle and tool.
//
// ReadMachineFile runs at start, on the menu's re-read and from the change
// watch. It shows no message about a missing file (the change watch does);
// SelectTool turns the attachment sections into the current tool's profile.
#ifndef PAXLOM_DEFS_MACHINE_H
#define PAXLOM_DEFS_MACHINE_H

#include <cstdint>

enum AtcType : int32_t { ATC_TYPE_DIRECT = 1, ATC_TYPE_WAIT = 2, ATC_TYPE_WAIT2 = 3 };

enum { ATTACHMENT_MAX_SECTIONS = 5, ATTACHMENT_MAX_LINES = 10, ATTACHMENT_MAX_NUMBER = 10 };

struct AttachmentRecord {
  int32_t square;  // 1 when an "ATTACHMENT ... SQUARE" line defined it
  int32_t reserved0;
  int32_t sectionCount;  // 0..ATTACHMENT_MAX_SECTIONS
  float widths[ATTACHMENT_MAX_SECTIONS];  // full widths
  float reserved1;
  float lengths[ATTACHMENT_MAX_SECTIONS];  // section heights
  float reserved2[5];
};

extern char gMachineName[256];
// The sync plug-in accepted the machine named in the file (its answer to
// the name, asked while the file is read).
extern int32_t gSyncMachineAccepted;
extern int32_t gMachineNameLength;
extern int32_t gAtcType;  // AtcType
extern int32_t gAtcDirectTForm, gAtcDirectToolDigits, gAtcDirectHDigits;
extern float gToolChangeTime;
extern float gRapidRate[3];
extern float gRapidAccel[3];
extern float gMaxFeedrate[3];
extern float gCutAccel[3];
extern int32_t gInitialAttachment;  // 1-based position in gAttachmentIds, 0 none
extern int32_t gAttachmentIds[ATTACHMENT_MAX_LINES];
extern int32_t gAttachmentCount;
extern AttachmentRecord gAttachments[ATTACHMENT_MAX_NUMBER + 1];  // by attachment number

extern char gMachineFilePath[260];
extern int64_t gMachineFileTime;
extern int32_t gMachineFileStatus;  // 1 read, -1 missing, 0 nothing to watch

void ReadMachineFile();
// The values before any file.
void ResetMachineState();

#endif
