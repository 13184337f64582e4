// Stand-in definitions; see pending_ncread.h.
#include "nc/pending_ncread.h"

NcModalState gNcModalState = {0, 80, -1, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0.0, 0};
int32_t gPlane = 17;
int32_t gProgramEndState = 0;
int32_t gNcErrorCode = 0;
int32_t gCompState = 0;
CurrentMove gCurrentMove = {};
SegmentList gSegmentList = {0, 0};
int32_t gActiveWorkOffsetIndex = 1;
int32_t gAlarmRaised = 0;
double gLocalOffsets[201][3];
double gG92Shift[3] = {0, 0, 0};

void SelectPlaneAxes() {}
void DefineToolFromComment() {}
