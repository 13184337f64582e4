// Settings globals that the work grid and the view read before the settings
// readers have landed. Values are the readers' defaults.
#ifndef PAXLOM_DEFS_PENDING_GRID_H
#define PAXLOM_DEFS_PENDING_GRID_H

#include <cstdint>

// [DMFdata]
extern int32_t gKeepReferenceLayer;   // "DATA_LEVEL": second buffer set kept
extern int32_t gKeepLineNumberLayer;  // "DATA_LEVEL": NC line per node kept
extern int32_t gShareMode;            // "SHARE MODE" YES
extern char gShareName[37];           // "SHARE NAME"

// [Define]: pitches and thinning
extern double gWorkPitchSetting;  // "PITCH(WORK)"
extern int32_t gWorkPitchAuto;
extern int32_t gAutoPitchCells;
extern double gMinWorkPitch;  // "MINIMUM PITCH(WORK)"
extern double gMovePitch;     // "PITCH(MOVE)"
extern int32_t gMovePitchAuto;
extern double gMovePitchFactor;
extern int32_t gThinCount;  // "THIN COUNT"
extern int32_t gThinXEdge;  // "THIN X-EDGE" ADD
extern int32_t gThinYEdge;  // "THIN Y-EDGE" ADD

// [Define]: drawing
extern int32_t gOptimizeDrawing;  // "OPTIMIZE DRAWING"
extern float gOptimizeDots;       // "OPTIMIZE DOTS", at least 1
extern int32_t gTargetAreaOn;     // "TARGET AREA" given
extern double gTargetArea[6];     // x1, y1, z1, x2, y2, z2 (machine)
extern int32_t gDiscolorationMode;
extern float gDiscolorationUpper;
extern float gDiscolorationLower;

#endif
