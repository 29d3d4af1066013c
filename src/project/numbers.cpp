#include "project/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <string>
#include <system_error>

#include "platform/run_time_error.h"
#include "project/decimal_digits.h"

namespace kovril {

namespace {

// A non-negative decimal number: 0.digits x 10^point. `digits` has no leading
// and no trailing zeros; it is empty for zero (point is then 0).
struct Decimal {
  std::string digits;
  int point = 0;

  bool is_zero() const { return digits.empty(); }

  // The digit at `index` counted from the first significant digit (0); '0'
  // outside the stored digits.
  char digit(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : '0';
  }

  void strip_trailing_zeros() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) point = 0;
  }
};

// The decimal expansion of a finite `magnitude` >= 0 printed with `decimals`
// places after the point; exact when the caller asks for enough places
// (exact_places_double, exact_places_float).
Decimal exact_decimal(double magnitude, int decimals) {
  // Integer digits of a double are at most 309; a point and the decimals.
  const std::size_t size = 320 + static_cast<std::size_t>(decimals);
  std::array<char, 512> small{};
  std::string large;
  char* first = small.data();
  if (size > small.size()) {
    large.resize(size);
    first = large.data();
  }
  const auto result =
      std::to_chars(first, first + size, magnitude, std::chars_format::fixed, decimals);

  Decimal d;
  d.digits.reserve(static_cast<std::size_t>(result.ptr - first));
  int integer_digits = 0;
  bool after_point = false;
  for (const char* p = first; p != result.ptr; ++p) {
    if (*p == '.') {
      after_point = true;
      continue;
    }
    if (!after_point) ++integer_digits;
    if (d.digits.empty() && *p == '0') {
      // A leading zero: the value is 0.digits x 10^point with one place less.
      --integer_digits;
      continue;
    }
    d.digits.push_back(*p);
  }
  d.point = integer_digits;
  d.strip_trailing_zeros();
  return d;
}

// Places after the point that print a double exactly: its last mantissa bit
// is 2^(ilogb - 52) (2^-1074 at the lowest).
int exact_places_double(double magnitude) {
  if (magnitude == 0.0) return 0;
  const int places = 52 - std::ilogb(magnitude);
  return places < 0 ? 0 : (places > 1074 ? 1074 : places);
}

// The same for a float (held in a double): its last bit is 2^(ilogb - 23),
// 2^-149 at the lowest.
int exact_places_float(double magnitude) {
  if (magnitude == 0.0) return 0;
  const int places = 23 - std::ilogb(magnitude);
  return places < 0 ? 0 : (places > 149 ? 149 : places);
}

// Keeps the first `keep` significant digits, rounding the rest off with
// halves away from zero (the next digit 5 or more rounds up: the digits are
// exact, so a 5 is either an exact half or more than one).
void round_digits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  d.strip_trailing_zeros();
}

// Rounds to `decimals` places after the point.
void round_places(Decimal& d, int decimals) {
  if (d.is_zero()) return;
  round_digits(d, d.point + decimals);
}

// The fast rounding's range: m x 10^decimals below 2^80 for a mantissa m
// below 2^53.
constexpr int fast_max_decimals = 8;
constexpr double fast_max_magnitude = 0x1p53;

__extension__ using Wide = unsigned __int128;

// A decimal of at most 25 significant digits (the fast rounding's range),
// held without an allocation: 0.digits x 10^point as Decimal, the digits
// being the first `count` of `digits`.
struct ShortDecimal {
  std::array<char, 32> digits{};
  int count = 0;
  int point = 0;

  char digit(int index) const {
    return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
  }
};

// `magnitude` (below 2^53) rounded to `decimals` (at most 8) places, halves
// up, as round_places gives it from the exact expansion, in units of the
// last place: the magnitude is m x 2^-shift exactly, so magnitude x
// 10^decimals is the whole number m x 10^decimals (below 2^80) shifted
// right, and the bits shifted out decide the rounding.
Wide rounded_units(double magnitude, int decimals) {
  static constexpr std::array<std::uint64_t, fast_max_decimals + 1> powers_of_ten = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // Subnormals have no hidden bit and the exponent of the smallest normal.
  const std::uint64_t mantissa = biased_exponent == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = 1075 - (biased_exponent == 0 ? 1 : biased_exponent);  // >= 0 below 2^53
  if (decimals <= 3) {
    // m x 10^decimals below 2^63: the same in 64 bits, a shift of 64 or
    // more leaving less than half a unit.
    const std::uint64_t scaled = mantissa * powers_of_ten[static_cast<std::size_t>(decimals)];
    if (shift == 0) return scaled;
    if (shift >= 64) return 0;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return (scaled >> shift) + ((scaled & ((half << 1) - 1)) >= half ? 1 : 0);
  }
  const Wide scaled = Wide{mantissa} * powers_of_ten[static_cast<std::size_t>(decimals)];
  if (shift == 0) return scaled;
  if (shift > 80) return 0;  // less than half a unit
  const Wide half = Wide{1} << (shift - 1);
  return (scaled >> shift) + ((scaled & ((half << 1) - 1)) >= half ? 1 : 0);
}

// The digits of `units` of the last of `decimals` places (at most 25
// digits: 2^80 < 10^25), as a ShortDecimal.
ShortDecimal short_decimal(Wide units, int decimals) {
  ShortDecimal d;
  if (units == 0) return d;
  // A number below 2^64 at once, a larger one in two pieces below 10^16
  // and 10^9.
  char* const first = d.digits.data();
  char* const last = first + d.digits.size();
  char* end = first;
  constexpr std::uint64_t ten_to_16 = 10000000000000000;
  if (units >> 64 == 0) {
    end = std::to_chars(first, last, static_cast<std::uint64_t>(units)).ptr;
  } else {
    const auto high = static_cast<std::uint64_t>(units / ten_to_16);
    const auto low = static_cast<std::uint64_t>(units % ten_to_16);
    end = std::to_chars(first, last, high).ptr;
    char* low_start = end;
    end = std::to_chars(end, last, low).ptr;
    const auto low_digits = end - low_start;
    if (low_digits < 16) {
      std::memmove(low_start + (16 - low_digits), low_start, static_cast<std::size_t>(low_digits));
      std::memset(low_start, '0', static_cast<std::size_t>(16 - low_digits));
      end = low_start + 16;
    }
  }
  d.count = static_cast<int>(end - first);
  d.point = d.count - decimals;
  while (d.digits[static_cast<std::size_t>(d.count - 1)] == '0') --d.count;  // units > 0: a digit is not 0
  return d;
}

// "E", the sign and at least two digits of the exponent.
void append_exponent(std::string& out, int exponent) {
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
}

std::string non_finite_text(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads the characters of a text without a blank.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : text_(text) {}

  // The next character; '\0' at the end.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void take() { ++at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads the characters of a text with the blanks left out.
class BlankSkipper {
 public:
  explicit BlankSkipper(std::string_view text) : text_(text) {}

  // The next character that is not a blank; '\0' at the end.
  char peek() {
    while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void take() { ++at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

int digit_value(char c, int base) {
  int value = 36;
  if (c >= '0' && c <= '9') {
    value = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    value = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
  }
  return value < base ? value : -1;
}

// The digits of a whole number in `base` (8 or 16), after the "&H" or "&O".
template <typename Text>
double whole_number(Text& in, int base) {
  double value = 0.0;
  for (int d = digit_value(in.peek(), base); d >= 0; d = digit_value(in.peek(), base)) {
    value = value * base + d;
    in.take();
  }
  return value;
}

// Appends the fixed form of `d`, rounded to the picture's decimals, to
// `out`: false, with nothing appended, when it needs more than 4 positions
// more than the picture has (the exponent form).
template <typename Digits>
bool append_fixed(std::string& out, const Digits& d, bool negative, const NumberPicture& p) {
  const int sign_width = negative ? 1 : 0;
  const int integer_digits = d.point > 0 ? d.point : 0;
  const bool leading_zero = integer_digits == 0 && p.integer_positions > sign_width;
  const int needed = sign_width + (integer_digits > 0 ? integer_digits : (leading_zero ? 1 : 0)) +
                     (p.has_point ? 1 : 0) + p.decimals;
  const int excess = needed - p.width;
  if (excess > 4) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(excess > 0 ? needed + 1 : p.width));
  char* at = out.data() + start;
  if (excess > 0) *at++ = '%';
  for (int i = excess; i < 0; ++i) *at++ = ' ';
  if (negative) *at++ = '-';
  if (integer_digits > 0) {
    for (int i = 0; i < integer_digits; ++i) *at++ = d.digit(i);
  } else if (leading_zero) {
    *at++ = '0';
  }
  if (p.has_point) {
    *at++ = '.';
    for (int i = 0; i < p.decimals; ++i) *at++ = d.digit(d.point + i);
  }
  return true;
}

// The fixed form of `units` of the picture's last decimal place (a whole
// number below 2^64), as append_fixed writes it, its digits written from the
// last one up, at `out` (room: picture_room): its end, or null for the
// exponent form.
char* write_fixed_units(char* out, std::uint64_t units, bool negative, const NumberPicture& p) {
  // The digits, at least the decimals' count of them (leading zeros), end
  // at `end`, with room after them for the copies of a fixed 24 bytes below
  // (whole pieces of constant size, which need no call).
  // (Zero has no digits: its integer part is written as a leading zero.)
  std::array<char, 56> digits{};
  char* const end = digits.data() + 28;
  const char* first = units == 0 ? end : write_digits_before(end, units);
  const int count = static_cast<int>(end - first);
  const int integer_digits = count > p.decimals ? count - p.decimals : 0;
  for (char* zeros = end - count; end - zeros < p.decimals;) *--zeros = '0';
  first = end - std::max(count, p.decimals);

  const int sign_width = negative ? 1 : 0;
  const bool leading_zero = integer_digits == 0 && p.integer_positions > sign_width;
  const int needed = sign_width + (integer_digits > 0 ? integer_digits : (leading_zero ? 1 : 0)) +
                     (p.has_point ? 1 : 0) + p.decimals;
  const int excess = needed - p.width;
  if (excess > 4) return nullptr;
  // At most width + 5 characters, and the copies' 24 bytes past them (or
  // the blanks' 15).
  char* at = out;
  if (excess > 0) *at++ = '%';
  // The leading blanks 16 at a time (at most 15 past them, within the room).
  for (int blanks = 0; blanks < -excess; blanks += 16) std::memcpy(at + blanks, "                ", 16);
  if (excess < 0) at += -excess;
  if (negative) *at++ = '-';
  if (integer_digits > 0) {
    std::memcpy(at, first, 24);  // integer_digits is at most 20
    at += integer_digits;
    first += integer_digits;
  } else if (leading_zero) {
    *at++ = '0';
  }
  if (p.has_point) {
    *at++ = '.';
    std::memcpy(at, first, 8);  // the fast rounding's at most 8 decimals
    at += p.decimals;
  }
  return at;
}

// number_picture's text at `out` (room: picture_room) by the fast rounding
// to units below 2^64 in fixed form: its end, or null when the value needs
// another way.
char* write_fast_picture(char* out, double value, const NumberPicture& p) {
  const double magnitude = std::fabs(value);
  if (!(p.decimals <= fast_max_decimals && magnitude < fast_max_magnitude)) return nullptr;  // NaN too
  const Wide units = rounded_units(magnitude, p.decimals);
  if (units >> 64 != 0) return nullptr;
  return write_fixed_units(out, static_cast<std::uint64_t>(units), value < 0, p);
}

// The widest picture whose fast text append_picture_text makes in a
// buffer of its own.
constexpr std::size_t buffered_picture_width = 64;

// number_picture appended to `out`, with the fast rounding where `fast`
// allows it and the value qualifies.
void append_picture_text(std::string& out, double value, const NumberPicture& p, bool fast) {
  if (!std::isfinite(value)) {
    out.push_back('%');
    out += non_finite_text(value);
    return;
  }

  if (fast && static_cast<std::size_t>(p.width) <= buffered_picture_width) {
    std::array<char, buffered_picture_width + picture_room_beyond_width> field;
    if (char* end = write_fast_picture(field.data(), value, p)) {
      out.append(field.data(), end);
      return;
    }
  }
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  if (fast && p.decimals <= fast_max_decimals && magnitude < fast_max_magnitude) {
    if (append_fixed(out, short_decimal(rounded_units(magnitude, p.decimals), p.decimals), negative, p)) return;
  } else {
    Decimal d;
    // Below 2^(-4 decimals - 5) < 0.05 x 10^-decimals the digit after the
    // last decimal is 0: the value rounds to 0 without printing its
    // expansion.
    if (magnitude >= std::ldexp(1.0, -4 * p.decimals - 5)) {
      d = exact_decimal(magnitude, exact_places_double(magnitude));
      round_places(d, p.decimals);
    }
    if (append_fixed(out, d, negative, p)) return;
  }

  // Exponent form: the first m + decimals significant digits of the exact
  // value (printed again: this form is rare), m of them before the point.
  const int sign_width = negative ? 1 : 0;
  const int mantissa_integers = p.integer_positions - sign_width > 1 ? p.integer_positions - sign_width : 1;
  Decimal d = exact_decimal(magnitude, exact_places_double(magnitude));
  round_digits(d, mantissa_integers + p.decimals);
  out.push_back('%');
  if (negative) out.push_back('-');
  for (int i = 0; i < mantissa_integers; ++i) out.push_back(d.digit(i));
  if (p.has_point) {
    out.push_back('.');
    for (int i = 0; i < p.decimals; ++i) out.push_back(d.digit(mantissa_integers + i));
  }
  append_exponent(out, d.point - mantissa_integers);
}

// text_value of the characters `in` gives.
template <typename Text>
double value_of(Text& in) {

  if (in.peek() == '&') {
    in.take();
    const char kind = in.peek();
    if (kind == 'H' || kind == 'h') {
      in.take();
      return whole_number(in, 16);
    }
    if (kind == 'O' || kind == 'o') in.take();
    return whole_number(in, 8);
  }

  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.take();
  }

  // The mantissa's digits without the point: the first 19 as a whole
  // number, all of them as a text once there are more.
  std::uint64_t leading = 0;
  int count = 0;
  std::string digits;
  int places = 0;  // how many of them stand after the point
  bool point = false;
  for (char c = in.peek();; c = in.peek()) {
    if (c >= '0' && c <= '9') {
      if (!(count == 0 && c == '0')) {  // no leading zeros
        if (count < 19) {
          leading = leading * 10 + static_cast<std::uint64_t>(c - '0');
        } else {
          if (count == 19) digits = std::to_string(leading);
          digits.push_back(c);
        }
        ++count;
      }
      if (point) ++places;  // a leading zero after the point counts as a place
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    in.take();
  }
  if (count == 0) return 0.0;  // no digits, or only zeros

  long exponent = 0;
  const char letter = in.peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    in.take();
    bool exponent_negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
      exponent_negative = in.peek() == '-';
      in.take();
    }
    for (char c = in.peek(); c >= '0' && c <= '9'; c = in.peek()) {
      if (exponent < 100000) exponent = exponent * 10 + (c - '0');
      in.take();
    }
    if (exponent_negative) exponent = -exponent;
  }

  // digits x 10^(exponent - places).
  const long scale = exponent - places;
  double value = 0.0;
  constexpr long exact_powers = 22;  // 10^22 is the largest power of ten a double holds exactly
  if (count <= 15 && scale >= -exact_powers && scale <= exact_powers) {
    // Fewer than 2^53 and a power of ten, both exact: one division or
    // multiplication rounds the quotient or product to the nearest double.
    static constexpr std::array<double, exact_powers + 1> powers = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto mantissa = static_cast<double>(leading);
    value = scale < 0 ? mantissa / powers[static_cast<std::size_t>(-scale)]
                      : mantissa * powers[static_cast<std::size_t>(scale)];
  } else {
    // Read by the standard library so that the result is the double nearest
    // to the decimal.
    std::string number = count <= 19 ? std::to_string(leading) : digits;
    number.push_back('e');
    number += std::to_string(scale);
    const auto result =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::scientific);
    if (result.ec == std::errc::result_out_of_range) {
      // The value has count + scale digits before the point: beyond the
      // range above, below it towards zero.
      value = count + scale > 0 ? HUGE_VAL : 0.0;
    }
  }
  if (value == 0.0) return 0.0;
  return negative ? -value : value;
}

}  // namespace

double text_value(std::string_view text) {
  // Most texts have no blank: read without looking for them.
  if (std::none_of(text.begin(), text.end(), [](char c) { return is_blank(c); })) {
    PlainText in(text);
    return value_of(in);
  }
  BlankSkipper in(text);
  return value_of(in);
}

std::string number_text(float value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  if (value == 0.0f) return "0";

  const double magnitude = std::fabs(static_cast<double>(value));
  Decimal d = exact_decimal(magnitude, exact_places_float(magnitude));
  round_digits(d, 7);

  std::string out;
  if (value < 0) out.push_back('-');
  const int count = static_cast<int>(d.digits.size());
  const int point = d.point;
  if (point <= 7 && count - point <= 7) {
    if (point >= count) {
      out += d.digits;
      out.append(static_cast<std::size_t>(point - count), '0');
    } else if (point > 0) {
      out.append(d.digits, 0, static_cast<std::size_t>(point));
      out.push_back('.');
      out.append(d.digits, static_cast<std::size_t>(point));
    } else {
      out.push_back('.');
      out.append(static_cast<std::size_t>(-point), '0');
      out += d.digits;
    }
  } else {
    out.push_back(d.digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    append_exponent(out, point - 1);
  }
  return out;
}

std::string number_picture(double value, std::string_view picture) {
  std::string out;
  append_picture_text(out, value, NumberPicture(picture), true);
  return out;
}

void append_number_picture(std::string& out, double value, const NumberPicture& picture) {
  append_picture_text(out, value, picture, true);
}

char* write_number_picture(char* out, double value, const NumberPicture& picture) {
  if (char* end = write_fast_picture(out, value, picture)) return end;
  std::string text;
  append_picture_text(text, value, picture, true);
  return std::copy(text.begin(), text.end(), out);
}

void append_number_picture(std::string& out, double value, std::string_view picture) {
  append_picture_text(out, value, NumberPicture(picture), true);
}

std::string number_picture_exact(double value, std::string_view picture) {
  std::string out;
  append_picture_text(out, value, NumberPicture(picture), false);
  return out;
}

std::string printed_number(float value) {
  std::string out;
  if (!(value < 0)) out.push_back(' ');
  out += number_text(value);  // begins with "-" for a negative value
  out.push_back(' ');
  return out;
}

void advance_print_zone(std::string& line) {
  constexpr std::size_t zone = 14;
  if (line.empty()) return;
  line.resize((line.size() / zone + 1) * zone, ' ');
}

float single_beyond_range(double value) {
  // FLT_MAX + half its last place: from here on the nearest single, with
  // halves to even, is infinity (FLT_MAX's last mantissa bit is 1).
  constexpr double limit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (!std::isfinite(value) || std::fabs(value) >= limit) raise_error(ErrorCode::Overflow);
  if (std::fabs(value) > static_cast<double>(FLT_MAX)) return value < 0 ? -FLT_MAX : FLT_MAX;
  return static_cast<float>(value);
}

double divide(double numerator, double denominator) {
  if (denominator == 0.0) raise_error(ErrorCode::DivisionByZero);
  const double result = numerator / denominator;
  if (std::isinf(result)) raise_error(ErrorCode::Overflow);
  return result;
}

double square_root(double value) {
  if (value < 0) raise_error(ErrorCode::InvalidArgument);
  return std::sqrt(value);
}

double power(double base, double exponent) {
  if (base < 0 && std::floor(exponent) != exponent) raise_error(ErrorCode::InvalidArgument);
  if (base == 0.0 && exponent < 0) raise_error(ErrorCode::DivisionByZero);
  const double result = std::pow(base, exponent);
  if (std::isinf(result)) raise_error(ErrorCode::Overflow);
  return result;
}

}  // namespace kovril
