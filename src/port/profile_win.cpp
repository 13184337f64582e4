// Profile (INI) files on Windows: the Win32 profile calls themselves.
#include <windows.h>

#include <cstring>

#include "port/port.h"
#include "port/port_internal.h"

int ReadIniString(const char *section, const char *key, const char *fallback, char *buffer, size_t capacity,
                  const char *path) {
  if (!buffer || capacity == 0) return 0;
  if (!section || !key) {
    buffer[0] = 0;
    return 0;
  }
  // Wine leaves one byte of the buffer's old contents before the terminator
  // when it cuts a double-byte value, so the buffer starts empty.
  memset(buffer, 0, capacity);
  GetPrivateProfileStringA(section, key, fallback ? fallback : "", buffer, (DWORD)capacity, path);
  buffer[capacity - 1] = 0;
  return EndOnWholeCharacter(buffer);
}

int ReadIniInt(const char *section, const char *key, int fallback, const char *path) {
  if (!section || !key) return fallback;
  return (int)GetPrivateProfileIntA(section, key, fallback, path);
}

int WriteIniString(const char *section, const char *key, const char *value, const char *path) {
  if (!section || !key || !value) return 0;
  return WritePrivateProfileStringA(section, key, value, path) ? 1 : 0;
}
