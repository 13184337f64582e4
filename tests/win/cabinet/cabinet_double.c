/* A test double of the Compression API of cabinet.dll for the tests of the
 * program's side of DMFZ. Built only by the win32 build beside the test
 * programs; never shipped or installed. The test that uses it loads it by
 * its path through the loader's test seam.
 *
 * "Compression" is a trivial stored form: the byte 0x0A (as real LZMS
 * output starts), "PXCD", the uint32 size of the data, the data. Besides the
 * six calls it exports a fault switch and counters, so that a test can make
 * any call fail and see that the program sized its buffer with a first call
 * and closed every handle. Built with CABINET_DOUBLE_PARTIAL it lacks
 * CloseDecompressor, as a library without the whole API. */
#include <windows.h>

#include <string.h>

#define DOUBLE_EXPORT __declspec(dllexport)
#define ALGORITHM_LZMS 5
#define STORED_HEADER 9

enum {
  FAULT_NONE = 0,
  FAULT_CREATE = 1,       /* CreateCompressor / CreateDecompressor fail */
  FAULT_SIZING = 2,       /* the sizing call fails with another error */
  FAULT_CONVERSION = 3,   /* the call that fills the buffer fails */
};

static int gFault = FAULT_NONE;
static int gOpenHandles = 0;
static int gSizingCalls = 0;
static int gCompressor, gDecompressor; /* their addresses are the handles */

DOUBLE_EXPORT void WINAPI CabinetDoubleSetFault(int fault) { gFault = fault; }
DOUBLE_EXPORT int WINAPI CabinetDoubleOpenHandles(void) { return gOpenHandles; }
DOUBLE_EXPORT int WINAPI CabinetDoubleSizingCalls(void) { return gSizingCalls; }

static BOOL Create(DWORD algorithm, void *routines, void **handle, void *which) {
  if (!handle || algorithm != ALGORITHM_LZMS || routines) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (gFault == FAULT_CREATE) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  *handle = which;
  gOpenHandles++;
  return TRUE;
}

static BOOL Close(void *handle, void *which) {
  if (handle != which) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gOpenHandles--;
  return TRUE;
}

/* The size check every conversion shares: FALSE with the needed size when
 * the buffer is too small (a sizing call passes none). */
static BOOL Fits(void *output, SIZE_T capacity, SIZE_T needed, SIZE_T *size) {
  *size = needed;
  if (!output && gFault == FAULT_SIZING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (capacity < needed) {
    if (!output) gSizingCalls++;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (gFault == FAULT_CONVERSION) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  return TRUE;
}

DOUBLE_EXPORT BOOL WINAPI CreateCompressor(DWORD algorithm, void *routines, void **handle) {
  return Create(algorithm, routines, handle, &gCompressor);
}

DOUBLE_EXPORT BOOL WINAPI Compress(void *handle, const void *input, SIZE_T size, void *output, SIZE_T capacity,
                                   SIZE_T *outputSize) {
  if (handle != &gCompressor || !outputSize) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!Fits(output, capacity, size + STORED_HEADER, outputSize)) return FALSE;
  unsigned char *out = (unsigned char *)output;
  DWORD stored = (DWORD)size;
  out[0] = 0x0A;
  memcpy(out + 1, "PXCD", 4);
  memcpy(out + 5, &stored, 4);
  memcpy(out + STORED_HEADER, input, size);
  return TRUE;
}

DOUBLE_EXPORT BOOL WINAPI CloseCompressor(void *handle) { return Close(handle, &gCompressor); }

DOUBLE_EXPORT BOOL WINAPI CreateDecompressor(DWORD algorithm, void *routines, void **handle) {
  return Create(algorithm, routines, handle, &gDecompressor);
}

DOUBLE_EXPORT BOOL WINAPI Decompress(void *handle, const void *input, SIZE_T size, void *output, SIZE_T capacity,
                                     SIZE_T *outputSize) {
  if (handle != &gDecompressor || !outputSize) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const unsigned char *in = (const unsigned char *)input;
  DWORD stored = 0;
  if (size >= STORED_HEADER) memcpy(&stored, in + 5, 4);
  if (size < STORED_HEADER || in[0] != 0x0A || memcmp(in + 1, "PXCD", 4) != 0 || stored != size - STORED_HEADER) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (!Fits(output, capacity, stored, outputSize)) return FALSE;
  memcpy(output, in + STORED_HEADER, stored);
  return TRUE;
}

#ifndef CABINET_DOUBLE_PARTIAL
DOUBLE_EXPORT BOOL WINAPI CloseDecompressor(void *handle) { return Close(handle, &gDecompressor); }
#endif
