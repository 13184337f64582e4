// The number fields every dialog shares: a field's text read as a number or
// as a two-operand expression ("10*2"), a number written with a format, and
// digit groups for byte counts. The text rules are here and build natively;
// the reads and writes of a dialog's fields are dialog_fields_win.h.
#ifndef PAXLOM_APP_DIALOG_FIELDS_H
#define PAXLOM_APP_DIALOG_FIELDS_H

// A field holds at most this many characters (and its NUL).
enum : int { DIALOG_FIELD_TEXT_SIZE = 25 };

// The text's number in value; when an operator of "-+*/" follows the
// number's first character, the number after it is the second operand and
// value is a+b, a-b, a*b or a/b (a division by zero keeps a). 1 when an
// operator was found.
int EvaluateSimpleExpression(const char *text, double *value);

// The value as format (such as "%8.3f") writes it into out, which holds
// DIALOG_FIELD_TEXT_SIZE bytes. A text longer than a field holds (1e30 in
// "%8.3f") is written with fewer digits ("%.17g" and down) instead of cut,
// so that the field reads back as the value and not as its first digits.
void FormatFieldNumber(char *out, const char *format, double value);

// 1 when a field that reads as read still shows value as format wrote it.
// Such a field keeps its value: the fields show fewer decimals than values
// may have (0.0625 shows as 0.062 in "%5.3f"), and an OK that changed
// nothing would round them. Typing the shown digits themselves keeps the
// value too.
int FieldShowsValue(double read, double value, const char *format);

// "1234567" -> "1,234,567" in place (at most 15 digits, else left as it
// is; the buffer holds at least 20 bytes). Returns the new length.
int InsertThousandsSeparators(char *digits);

#endif
