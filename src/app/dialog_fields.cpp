// The text rules of the dialog fields; see dialog_fields.h.
#include "app/dialog_fields.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int EvaluateSimpleExpression(const char *text, double *value) {
  *value = atof(text);
  const char *first = strpbrk(text, "1234567890-.\n");
  // A leading sign is the number's own: the operator is looked for after it.
  const char *op = first && first[0] ? strpbrk(first + 1, "-+*/") : nullptr;
  if (!op) return 0;
  const double b = atof(op + 1);
  switch (*op) {
    case '+': *value += b; break;
    case '-': *value -= b; break;
    case '*': *value *= b; break;
    default:
      if (b != 0.0) *value /= b;
      break;
  }
  return 1;
}

void FormatFieldNumber(char *out, const char *format, double value) {
  if (snprintf(out, DIALOG_FIELD_TEXT_SIZE, format, value) < DIALOG_FIELD_TEXT_SIZE) return;
  for (int digits = 17; digits > 1; digits--)
    if (snprintf(out, DIALOG_FIELD_TEXT_SIZE, "%.*g", digits, value) < DIALOG_FIELD_TEXT_SIZE) return;
}

int FieldShowsValue(double read, double value, const char *format) {
  char text[DIALOG_FIELD_TEXT_SIZE];
  FormatFieldNumber(text, format, value);
  double shown = 0.0;
  EvaluateSimpleExpression(text, &shown);
  return read == shown;
}

int InsertThousandsSeparators(char *digits) {
  size_t n = strlen(digits);
  if (n > 15) return (int)n;
  char out[24];
  size_t o = 0;
  for (size_t i = 0; i < n; i++) {
    if (i > 0 && (n - i) % 3 == 0) out[o++] = ',';
    out[o++] = digits[i];
  }
  out[o] = 0;
  memcpy(digits, out, o + 1);
  return (int)o;
}
