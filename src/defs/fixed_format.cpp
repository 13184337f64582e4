// printf's fixed-point format by integer arithmetic; see fixed_format.h.
#include "defs/fixed_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const uint32_t kFives[10] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};
const uint64_t kTens[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// (hi, lo) shifted right by t (t >= 1), rounded half to even on the bits
// shifted out. hi stays below 2^11, so t of 128 and more gives 0.
uint64_t ShiftRoundHalfEven(uint64_t hi, uint64_t lo, int t) {
  if (t >= 128) return 0;
  uint64_t q, restHi, restLo;
  if (t >= 64) {
    const int u = t - 64;
    q = u >= 64 ? 0 : hi >> u;
    restHi = u == 0 ? 0 : hi & ((uint64_t(1) << u) - 1);
    restLo = lo;
  } else {
    q = (lo >> t) | (hi << (64 - t));
    restHi = 0;
    restLo = lo & ((uint64_t(1) << t) - 1);
  }
  const uint64_t halfHi = t - 1 >= 64 ? uint64_t(1) << (t - 65) : 0;
  const uint64_t halfLo = t - 1 >= 64 ? 0 : uint64_t(1) << (t - 1);
  const int above = restHi > halfHi || (restHi == halfHi && restLo > halfLo);
  const int tie = restHi == halfHi && restLo == halfLo;
  if (above || (tie && (q & 1))) q++;
  return q;
}

}  // namespace

int FormatFixedPoint(double v, int decimals, char *out, size_t capacity) {
  if (decimals < 1 || decimals > 9 || capacity < 32 || !(std::fabs(v) < 9007199254740992.0)) return 0;
  const int negative = std::signbit(v);
  const double magnitude = std::fabs(v);
  const double wholePart = std::floor(magnitude);
  const double fraction = magnitude - wholePart;  // exact
  uint64_t whole = (uint64_t)wholePart;
  uint64_t part = 0;
  if (fraction != 0) {
    int e;
    const double m = std::frexp(fraction, &e);  // fraction = m 2^e, e <= 0
    const uint64_t k = (uint64_t)std::ldexp(m, 53);
    // fraction 10^d = k 5^d 2^(d + e - 53): k 5^d below 2^75, shifted right
    // by 53 - e - d >= 44.
    const uint64_t low = (k & 0xFFFFFFFFu) * kFives[decimals];
    const uint64_t high = (k >> 32) * kFives[decimals];
    const uint64_t productLo = low + (high << 32);
    const uint64_t productHi = (high >> 32) + (productLo < low ? 1 : 0);
    part = ShiftRoundHalfEven(productHi, productLo, 53 - e - decimals);
  }
  if (part >= kTens[decimals]) {
    whole++;
    part -= kTens[decimals];
  }
  char digits[40];
  char *p = digits + sizeof digits;
  for (int i = 0; i < decimals; i++, part /= 10) *--p = (char)('0' + part % 10);
  *--p = '.';
  do {
    *--p = (char)('0' + whole % 10);
    whole /= 10;
  } while (whole);
  if (negative) *--p = '-';
  const size_t length = (size_t)(digits + sizeof digits - p);
  memcpy(out, p, length);
  out[length] = 0;
  return (int)length;
}

char *AppendFixedPoint(char *p, double v, int decimals) {
  int n = FormatFixedPoint(v, decimals, p, 32);
  if (n == 0) n = snprintf(p, 330, "%.*f", decimals, v);
  return p + (n > 0 ? n : 0);
}

char *AppendDecimal(char *p, int32_t v, int minDigits) {
  char digits[12];
  char *d = digits + sizeof digits;
  uint32_t magnitude = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
  // The width counts the sign, as printf's does.
  const int width = v < 0 ? minDigits - 1 : minDigits;
  int count = 0;
  do {
    *--d = (char)('0' + magnitude % 10);
    magnitude /= 10;
    count++;
  } while (magnitude);
  while (count < width && count < 10) {
    *--d = '0';
    count++;
  }
  if (v < 0) *p++ = '-';
  const size_t length = (size_t)(digits + sizeof digits - d);
  memcpy(p, d, length);
  return p + length;
}
