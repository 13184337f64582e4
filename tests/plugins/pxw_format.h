/* The work-model file of the load and save test plug-ins (".PXW", text):
   "PXW nx ny pitch originX originY baseZ topZ", then nx * ny heights row by
   row, one per line. */
#ifndef PAXLOM_TESTS_PLUGINS_PXW_FORMAT_H
#define PAXLOM_TESTS_PLUGINS_PXW_FORMAT_H

#include <stdio.h>

struct PxwHead {
  int nx, ny;
  double pitch, originX, originY, baseZ, topZ;
};

static inline int ReadPxwHead(FILE *f, struct PxwHead *h) {
  return fscanf(f, "PXW %d %d %lf %lf %lf %lf %lf", &h->nx, &h->ny, &h->pitch, &h->originX, &h->originY, &h->baseZ,
                &h->topZ) == 7;
}

#endif
