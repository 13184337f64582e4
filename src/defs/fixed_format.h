// printf's "%.Nf" without printf, for text written at every cutting step
// (the C library formats through multi-precision arithmetic, a microsecond
// a number). Byte for byte what printf gives in the default rounding mode:
// the exact binary value rounded half to even.
#ifndef PAXLOM_DEFS_FIXED_FORMAT_H
#define PAXLOM_DEFS_FIXED_FORMAT_H

#include <cstddef>
#include <cstdint>

// "%.<decimals>f" of v into out for 1-9 decimals and |v| < 2^53; the length
// written (with a terminator), or 0 for what it does not cover (NaN,
// infinities, larger values, or a capacity below 32), which the caller then
// gives to snprintf.
int FormatFixedPoint(double v, int decimals, char *out, size_t capacity);

// "%.<decimals>f" of v appended at p, whatever v is; returns the end.
// At least 32 bytes must be free at p for |v| < 2^53, 330 otherwise.
char *AppendFixedPoint(char *p, double v, int decimals);

// "%0<minDigits>d" of v appended at p; returns the end (12 bytes at most).
char *AppendDecimal(char *p, int32_t v, int minDigits);

#endif
