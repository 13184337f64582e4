// Definitions of the settings globals of pending_grid.h, with the readers'
// defaults.
#include "defs/pending_grid.h"

// Gives the work grid and the view their settings as plain globals with fixed starting values;
// nothing here reads a file or sets them again.
int32_t gKeepReferenceLayer = 1;
int32_t gKeepLineNumberLayer = 1;
int32_t gShareMode = 0;
// Holds at most 36 characters and the closing zero.
char gShareName[37] = "PAXLOMDMF";

double gWorkPitchSetting = 1.0;
int32_t gWorkPitchAuto = 0;
int32_t gAutoPitchCells = 20000;
double gMinWorkPitch = 0.001;
double gMovePitch = 1.0;
int32_t gMovePitchAuto = 0;
double gMovePitchFactor = 1.0;
int32_t gThinCount = 5;
int32_t gThinXEdge = 1;
int32_t gThinYEdge = 1;

int32_t gOptimizeDrawing = 1;
float gOptimizeDots = 3.0f;
int32_t gTargetAreaOn = 0;
double gTargetArea[6] = {0, 0, 0, 0, 0, 0};
int32_t gDiscolorationMode = 0;
float gDiscolorationUpper = 0.0f;
float gDiscolorationLower = 0.0f;
