#pragma once
// The number rules every screen, report and file shares: reading a number
// from a text, writing a number as a text, number pictures, printed numbers,
// print zones, and the checked arithmetic that raises run-time errors 5, 6
// and 11.
//
// Stored quantities are singles (float); expressions are evaluated in double
// and rounded to single where a result is stored (`single`).
//
// Every rounding below starts from the exact binary value of the number (a
// float or double has a finite decimal expansion) and rounds halves away from
// zero: 0.125 to two decimals is 0.13, -0.125 is -0.13.

#include <cfloat>
#include <cstddef>
#include <string>
#include <string_view>

namespace kovril {

// The value of a text, 0 when it holds no number.
//
// Blanks (space, tab, line feed) are skipped wherever they stand, even between
// digits ("1 2" is 12, " - 1 . 5 E 2" is -150). Then an optional sign, digits
// with at most one decimal point, and an optional exponent: E or D (either
// case), an optional sign and digits; "1E" and "1E+" read as 1. The first other
// character ends the number ("1,5" is 1, "12abc" is 12); a text without digits
// there is 0 ("", ".", "-", "abc").
//
// "&H" followed by hexadecimal digits (either case) is a hexadecimal whole
// number ("&H1F" is 31, "&H1G" is 1, "&H" alone 0); "&O" followed by octal
// digits, and "&" directly followed by them, an octal whole number ("&O17" and
// "&17" are 15). These are plain non-negative whole numbers.
//
// The result is the double nearest to the decimal read; it may lie beyond the
// single range (even be infinite for "1E999"): the caller rounds it with
// `single` when storing, which raises Overflow.
double text_value(std::string_view text);

// A number as stored into a text field ("number text"): "-" for a negative
// number, no sign otherwise, no blanks. The value is rounded to 7 significant
// digits; trailing zeros after the point are dropped, a whole result has no
// point, a result below 1 has no 0 before the point (".5", "-.75").
// Fixed form when the rounded result needs at most 7 digits before the point
// and at most 7 after it ("9999999", ".0000001"); otherwise exponent form: the
// first digit, "." and the remaining digits when there are any, "E", the
// exponent's sign and at least two exponent digits ("1E+07", "1E-08",
// "1.234568E+07", "1.5E-07"). Zero, also -0, is "0". Infinities and NaN (which
// the program never stores, since `single` refuses them) are "INF", "-INF"
// and "NAN".
std::string number_text(float value);

// A number written through a picture such as "########.##": a run of "#"
// digit positions, optionally "." and further "#" decimal positions (a
// picture without "." has no decimals and no point). The result is exactly as
// wide as the picture unless the value does not fit.
//
// The value is rounded to the picture's decimals and right-aligned: leading
// blanks, "-" for a negative value (also one that rounds to zero: -0.001
// through "#.##" is "-.00"), the integer digits, the point and the decimals.
// The "-" takes a digit position. When the integer part is 0, a "0" stands
// before the point if the picture has an integer position left for it after
// the sign: .65 through "#.##" is "0.65", -0.5 through "#.##" is "-.50" and
// through "##.##" is "-0.50"; a picture with no "#" before the point writes no
// 0.
//
// Too wide: a value that needs 1 to 4 positions more than the picture has is
// written in full with "%" in front, the result that much wider: 123456.7
// through "####.##" is "%123456.70", 9.996 through "#.##" is "%10.00".
//
// Exponent form, for a value that needs more than 4 positions more: "%", "-"
// for a negative value, a mantissa of m integer digits, the point and the
// picture's decimals when the picture has a point, then "E", the exponent's
// sign and two exponent digits (three when the exponent is 100 or more).
// m is the number of "#" before the point, less one for a "-", and at least
// 1. The mantissa holds the value's first m + decimals significant digits
// (rounded, halves away from zero), so that its first digit is not 0:
//   1234567890  through "####.##"  is "%1234.57E+06"
//   -1234567890 through "####.##"  is "%-123.46E+07"
//   1E10        through "#####"    is "%10000E+06"
//   1E300       through "##.##"    is "%10.00E+299"
// The exponent of this form is always positive.
// Infinities and NaN are written "%INF", "%-INF" and "%NAN".
//
// A value below 2^53 through a picture of at most 8 decimals is rounded with
// whole-number arithmetic on its binary mantissa; every other value from its
// printed exact expansion. number_picture_exact takes the second way for
// every value: the two give the same text.
std::string number_picture(double value, std::string_view picture);
std::string number_picture_exact(double value, std::string_view picture);
// A picture read once, for a line of many numbers: where it puts a number's
// parts.
struct NumberPicture {
  constexpr explicit NumberPicture(std::string_view picture)
      : has_point(picture.find('.') != std::string_view::npos),
        integer_positions(static_cast<int>(has_point ? picture.find('.') : picture.size())),
        decimals(has_point ? static_cast<int>(picture.size()) - integer_positions - 1 : 0),
        width(static_cast<int>(picture.size())) {}
  bool has_point;
  int integer_positions;  // the "#" before the point
  int decimals;           // the "#" after it
  int width;
};
// number_picture's text appended to `out`.
void append_number_picture(std::string& out, double value, const NumberPicture& picture);
// The room number_picture's text takes at `out` below: the field, the "%"
// and 4 positions more of a value too wide (or the exponent form's 7), and
// the bytes past them that the fast way writes in whole pieces.
inline constexpr std::size_t picture_room_beyond_width = 40;
constexpr std::size_t picture_room(const NumberPicture& picture) {
  return static_cast<std::size_t>(picture.width) + picture_room_beyond_width;
}
// The same text written at `out`, which has picture_room(picture) bytes of
// room (those past the text may be overwritten); returns its end.
char* write_number_picture(char* out, double value, const NumberPicture& picture);
void append_number_picture(std::string& out, double value, std::string_view picture);

// A number written without a picture in files: a sign position (blank or
// "-"), its number text and one blank: " 1 ", " 0 ", "-2.5 ".
std::string printed_number(float value);

// Pads `line` with blanks up to the start of the next print zone. Zones are 14
// columns wide and start at columns 1, 15, 29, ...; an item ending exactly at
// a zone's end moves the next a full zone on. In lengths: 0 stays 0, 13 is
// padded to 14, 14 to 28, 15 to 28, 27 to 28, 28 to 42.
void advance_print_zone(std::string& line);

// Rounds to single precision (nearest, halves to even); raises Overflow (6)
// when the magnitude rounds beyond the largest single, and for infinity or
// NaN. Inline, since every stored result of the step loops passes here.
float single_beyond_range(double value);
inline float single(double value) {
  // Up to the largest single in magnitude the nearest single is finite; NaN
  // fails both tests.
  if (value <= static_cast<double>(FLT_MAX) && value >= -static_cast<double>(FLT_MAX))
    return static_cast<float>(value);
  return single_beyond_range(value);
}

// Checked arithmetic.
// divide: DivisionByZero (11) when the denominator is 0 (also 0 / 0);
//   Overflow (6) when the quotient is infinite.
// square_root: InvalidArgument (5) for a value below 0.
// power: InvalidArgument (5) for a negative base with an exponent that is not
//   a whole number; DivisionByZero (11) for 0 to a negative power; Overflow
//   (6) when the result is infinite.
double divide(double numerator, double denominator);
double square_root(double value);
double power(double base, double exponent);

}  // namespace kovril
