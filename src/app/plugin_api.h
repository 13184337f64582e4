// The px plug-in interface: entry names and argument lists of the plug-in
// families (pxread, pxsim, pxload, pxmod, pxsave) and of the single libraries
// (pxnccom, pxeditor, pxsync). The loader resolves each entry by its plain
// name (PXREADINIT) and, when a library has only those, by the same name with
// a leading underscore (_PXREADINIT).
//
// Calling convention: every entry is a plain C function with the __cdecl
// convention (PX_CALL) and returns nothing. On 32-bit Windows a cdecl export
// keeps its undecorated name when the library is linked with a .def file or
// by MinGW, and gets the leading underscore when an MSVC library exports it
// without one; that is why the loader tries both names.
//
// Arguments are pointers to out-values unless said otherwise. "ok" values are
// int32: 0 refuses and stops the operation. Texts that a plug-in fills
// (SUFFIX, KIND, MENUITEM) are zero-terminated within the sizes below.
// Nothing here is called directly; the loader's slot records hold the
// pointers and callers skip an entry that a plug-in lacks.
#ifndef PAXLOM_APP_PLUGIN_API_H
#define PAXLOM_APP_PLUGIN_API_H

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define PX_CALL __cdecl
#else
#define PX_CALL
#endif

enum {
  PX_SUFFIX_SIZE = 10,
  PX_KIND_SIZE = 50,
  PX_MENU_SIZE = 50,
  PX_PATH_COLORS = 10,
  PX_TOOL_NAME_SIZE = 256,
};

typedef uint32_t PxColor;  // COLORREF: 0x00BBGGRR

extern "C" {
// ---- pxread: NC paths from another format ----
typedef void(PX_CALL *PxReadSuffixFn)(char list[PX_SUFFIX_SIZE]);
typedef void(PX_CALL *PxReadInitFn)(int32_t *ok);
typedef void(PX_CALL *PxReadKindFn)(int32_t *englishFlag, char text[PX_KIND_SIZE]);
typedef void(PX_CALL *PxReadPathColorFn)(int32_t *count, PxColor colors[PX_PATH_COLORS]);
typedef void(PX_CALL *PxReadTotalBlockFn)(const char *path, int32_t *total);
typedef void(PX_CALL *PxReadOpenFn)(const char *path);
typedef void(PX_CALL *PxReadToolFn)(int32_t *kind, float *diameter, float radii[2], float *cornerCentreRadius,
                                    float *cornerCentreHeight, float *bottomAngle, float side[2], float values[2],
                                    float *cuttingLength, char name[PX_TOOL_NAME_SIZE], float *shift, int32_t *pen);
typedef void(PX_CALL *PxReadToolLenFn)(int32_t *kind, float *length, float *neckLength, float *taperLength,
                                       float values[3]);
typedef void(PX_CALL *PxReadArborFn)(int32_t *present, int32_t *kind, int32_t *stepCount, float diameters[11],
                                     float lengths[10], int32_t stepCodes[10]);
typedef void(PX_CALL *PxReadStartPointFn)(double point[3]);
// One path record: line number, motion code, a reserved slot, target point,
// arc centre, plane code, feed, two further results for the run loop, and
// status (0 = no more records).
typedef void(PX_CALL *PxReadPathFn)(int32_t *line, int32_t *motion, int32_t *reserved, double target[3],
                                    double centre[3], int32_t *plane, double *feed, int32_t *extra1, int32_t *extra2,
                                    int32_t *status);
typedef void(PX_CALL *PxReadCloseFn)();
typedef void(PX_CALL *PxReadFreeFn)();

// ---- pxsim: cutting done by the plug-in ----
typedef void(PX_CALL *PxSimInitFn)(int32_t *ok);
typedef void(PX_CALL *PxSimMenuItemFn)(int32_t *englishFlag, char text[PX_MENU_SIZE]);
typedef void(PX_CALL *PxSimParameterFn)(int32_t *ok);
typedef void(PX_CALL *PxSimPathTypeFn)(int32_t *arc, int32_t *anyPlane, int32_t *helix);
typedef void(PX_CALL *PxSimGetWorkFn)(double max[3], double origin[3], double *pitch, int32_t *nx, int32_t *ny,
                                      float *heights, uint8_t *attributes, int32_t *lineNumbers, int32_t *ok);
typedef void(PX_CALL *PxSimStartFn)(int32_t *ok);
typedef void(PX_CALL *PxSimGetToolFn)(int32_t *kind, float *diameter, float radii[2], float *cornerCentreRadius,
                                      float *cornerCentreHeight, float *bottomAngle, float side[2], float values[2],
                                      float *cuttingLength);
typedef void(PX_CALL *PxSimGetToolLenFn)(int32_t *kind, float *length, float *neckLength, float *taperLength,
                                         float values[3]);
typedef void(PX_CALL *PxSimGetArborFn)(int32_t *present, int32_t *kind, int32_t *stepCount, float diameters[11],
                                       float lengths[10], int32_t stepCodes[10]);
// One cut: the NC line number, the motion code (0 rapid, 1 line, 2 and 3
// arcs), start and end (machine frame), the arc centre, the plane (17, 18,
// 19), the feed, a result buffer the plug-in may fill (the run reads none
// of it), and the status: above 0 go on, 0 ends the run, below 0 ends it
// with the alarm of that code.
enum { PX_SIM_RESULT_SIZE = 8 };
typedef void(PX_CALL *PxSimCutWorkFn)(int32_t *line, int32_t *motion, double start[3], double end[3],
                                      double centre[3], int32_t *plane, double *feed,
                                      double result[PX_SIM_RESULT_SIZE], int32_t *status);
typedef void(PX_CALL *PxSimEndFn)();
typedef void(PX_CALL *PxSimFreeFn)();

// ---- pxload: work models from another format ----
typedef void(PX_CALL *PxLoadSuffixFn)(char list[PX_SUFFIX_SIZE]);
typedef void(PX_CALL *PxLoadInitFn)(int32_t *ok);
typedef void(PX_CALL *PxLoadKindFn)(int32_t *englishFlag, char text[PX_KIND_SIZE]);
typedef void(PX_CALL *PxLoadParameterFn)(int32_t *ok);
typedef void(PX_CALL *PxLoadStartPointFn)(int32_t *given, double point[3]);
typedef void(PX_CALL *PxLoadGetWorkSizeFn)(const char *path, double max[3], double origin[3], double *pitch);
typedef void(PX_CALL *PxLoadLoadWorkFn)(const char *path, double *pitch, int32_t *nx, int32_t *ny, float *heights,
                                        uint8_t *attributes, int32_t *lineNumbers);
typedef void(PX_CALL *PxLoadFreeFn)();

// ---- pxmod: work-model edits ----
typedef void(PX_CALL *PxModInitFn)(int32_t *ok);
typedef void(PX_CALL *PxModMenuItemFn)(int32_t *englishFlag, char text[PX_MENU_SIZE]);
typedef void(PX_CALL *PxModParameterFn)(int32_t *ok);
typedef void(PX_CALL *PxModGetBasicModelFn)(float *basicHeights);
typedef void(PX_CALL *PxModModWorkFn)(double max[3], double origin[3], double *pitch, int32_t *nx, int32_t *ny,
                                      float *heights, uint8_t *attributes, int32_t *lineNumbers, int32_t *ok);
typedef void(PX_CALL *PxModFreeFn)();

// ---- pxsave: work models to another format ----
typedef void(PX_CALL *PxSaveSuffixFn)(char list[PX_SUFFIX_SIZE]);
typedef void(PX_CALL *PxSaveInitFn)(int32_t *ok);
typedef void(PX_CALL *PxSaveKindFn)(int32_t *englishFlag, char text[PX_KIND_SIZE]);
typedef void(PX_CALL *PxSaveParameterFn)(int32_t *ok);
typedef void(PX_CALL *PxSaveGetBasicModelFn)(float *basicHeights);
typedef void(PX_CALL *PxSaveGetSaveLevelFn)(int32_t *level);
typedef void(PX_CALL *PxSaveSaveWorkFn)(const char *path, double max[3], double origin[3], double *pitch,
                                        int32_t *nx, int32_t *ny, float *heights, uint8_t *attributes,
                                        int32_t *lineNumbers);
typedef void(PX_CALL *PxSaveFreeFn)();

// ---- pxnccom: tools from NC comments (block text) or from the NC file
// (path, the F forms); status above 0 takes the values, 2 stops asking ----
typedef void(PX_CALL *PxNcComInitFn)(int32_t *ok);
typedef void(PX_CALL *PxNcComToolFn)(const char *text, int32_t *kind, float *diameter, float radii[2],
                                     float *cornerCentreRadius, float *cornerCentreHeight, float *bottomAngle,
                                     float side[2], float values[2], float *cuttingLength,
                                     char name[PX_TOOL_NAME_SIZE], float *shift, int32_t *pen, int32_t *status);
typedef void(PX_CALL *PxNcComToolLenFn)(const char *text, int32_t *kind, float *length, float *neckLength,
                                        float *taperLength, float values[3], int32_t *status);
typedef void(PX_CALL *PxNcComArborFn)(const char *text, int32_t *present, int32_t *kind, int32_t *stepCount,
                                      float diameters[11], float lengths[10], int32_t stepCodes[10],
                                      int32_t *status);
typedef void(PX_CALL *PxNcComFreeFn)();

// ---- pxeditor: the linked external editor ----
typedef void(PX_CALL *PxEditorExecProgramFn)(const char *program);
typedef void(PX_CALL *PxEditorExecOptionFn)(const char *option);
typedef void(PX_CALL *PxEditorFindWindowFn)(const char *ncPath, int32_t *linked);
typedef void(PX_CALL *PxEditorTopFn)(int32_t *kind, int32_t *line);
typedef void(PX_CALL *PxEditorDownFn)(int32_t *line);
typedef void(PX_CALL *PxEditorDown2Fn)(uint32_t *progress);
typedef void(PX_CALL *PxEditorJumpFn)(int32_t *line);
typedef void(PX_CALL *PxEditorJump2Fn)(int32_t *position);
typedef void(PX_CALL *PxEditorExitFn)(int32_t *kind);

// ---- pxsync: offset tables shared with a machine ----
typedef void(PX_CALL *PxSyncInitFn)(int32_t *ok);
typedef void(PX_CALL *PxSyncGetNameFn)(const char *machineName, int32_t *accepted);
// D geometry, D wear, H geometry, H wear (from index 1), 200 work offsets
// (x, y, z floats each), store flag.
typedef void(PX_CALL *PxSyncTablesFn)(float *dGeom, float *dWear, float *hGeom, float *hWear, float *workOffsets,
                                      int32_t *store);
typedef void(PX_CALL *PxSyncFreeFn)();
}

#endif
