// Stand-ins for globals and functions of the application shell (command line,
// start-up, system information, message file, plug-ins, colour dialog) that
// the settings and definition-file readers use before those parts exist.
// Values are the owners' documented initial values.
#ifndef PAXLOM_APP_PENDING_SETTINGS_H
#define PAXLOM_APP_PENDING_SETTINGS_H

#include <cstdint>

#include "app/sysinfo.h"  // gProgramBits, gProcessorCount, gOsVersionCode

// Command line: file choices and the values it gives before the settings.
extern char gSettingsFileName[260];  // "paxlom.ini"
extern int32_t gSettingsFileGiven;
extern char gColorFilePath[260];
extern int32_t gColorFileGiven;
extern int32_t gToolTableGiven;
extern int32_t gControllerFileGiven;
extern int32_t gMachineFileGiven;
extern char gBasicModelPath[260];  // a basic model named on the command line, resolved by the settings
extern int32_t gWorkBoxGiven;
extern int32_t gControlPointGiven;
extern int32_t gPitchGiven;  // -P gave the work and move pitch
extern int32_t gWindowPlacementGiven;
extern int32_t gBatchOffsetKind;  // 0: no offset edit
extern int32_t gBatchDiffPaint;   // 0: no difference painting
extern int32_t gBatchMode;

// Message file: 1 when the English texts are used.
extern int32_t gEnglishUi;
// External editor link: 99 when the editor plug-in runs the editor.
extern int32_t gEditorKind;
// Set by the sync plug-in's answer to the machine name.
extern int32_t gSyncMachineAccepted;

// Plug-in entries the readers call. Each returns 1 when a loaded plug-in took
// the text, 0 when no plug-in offers the entry (always, until plug-ins load).
int CallSyncPluginGetName(const char *machineName);
int CallEditorPluginProgram(const char *program);
int CallEditorPluginOption(const char *option);

// Colour dialog: every active colour into its editing copy, and back.
void CopyColorsToEdit();
void RestoreColorsFromEdit();

#endif
