// Inputs of the fuzzers that need a controller definition: the bytes before
// the first NUL are the definition (read from a scratch file), the bytes
// after it the NC text.
#ifndef PAXLOM_FUZZ_CONTROLLER_INPUT_H
#define PAXLOM_FUZZ_CONTROLLER_INPUT_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "defs/controller.h"

struct ControllerFuzzInput {
  const uint8_t *nc;
  size_t ncSize;
  size_t ctlSize;
};

inline void WriteFuzzFile(const std::string &path, const uint8_t *data, size_t size) {
  if (FILE *f = fopen(path.c_str(), "wb")) {
    fwrite(data, 1, size, f);
    fclose(f);
  }
}

// Reads base + ".ctl" made from the input's first part.
inline ControllerFuzzInput ReadFuzzController(const std::string &base, const uint8_t *data, size_t size) {
  const uint8_t *split = (const uint8_t *)memchr(data, 0, size);
  ControllerFuzzInput in;
  in.ctlSize = split ? (size_t)(split - data) : 0;
  in.nc = split ? split + 1 : data;
  in.ncSize = size - (size_t)(in.nc - data);
  WriteFuzzFile(base + ".ctl", data, in.ctlSize);
  snprintf(gControllerFilePath, sizeof gControllerFilePath, "%s.ctl", base.c_str());
  ReadControllerFile();
  return in;
}

#endif
