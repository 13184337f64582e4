#include "view/pending_settings.h"

float gViewAngleA = 315.0f;
float gViewAngleB = 45.0f;
float gInitialViewAngleA = 315.0f;
float gInitialViewAngleB = 45.0f;
int32_t gPerspective = 1;
double gLightDir[3] = {0.0, 0.0, 1.0};
double gLightAzimuthDeg = 0.0;
double gLightPolarDeg = 0.0;
