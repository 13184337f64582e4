// The native build's stand-ins for the system queries of sysinfo_win.cpp:
// tests, fuzzers and benchmarks run on no Windows, so the version record
// stays empty (code 0), and memory and window counts are zero.
#include <cstring>

#include "app/sysinfo.h"

void GatherOsVersionData(OsVersionData *data) { memset(data, 0, sizeof *data); }

void GetMemoryStatusKb(double *totalPhysical, double *freePhysical, double *totalPageFile, double *freePageFile,
                       double *totalVirtual, double *freeVirtual) {
  *totalPhysical = *freePhysical = *totalPageFile = *freePageFile = *totalVirtual = *freeVirtual = 0.0;
}

int ListOtherWindows(void *) { return 0; }
