#include "output/csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "project/decimal_digits.h"

namespace kovril {

namespace {

// A number as shortest_number writes it ("-1.5", "-inf", "nan").
bool is_number(const std::string& field) {
  double value = 0;
  const char* end = field.data() + field.size();
  const std::from_chars_result read = std::from_chars(field.data(), end, value);
  return read.ec == std::errc{} && read.ptr == end;
}

// A spreadsheet takes a cell that begins with one of these for a formula
// (OWASP, "CSV Injection"): a text cell gets a leading ' so that it is shown
// as the text it is. Numbers stay as they are.
bool formula_like(const std::string& field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos &&
         !is_number(field);
}

void append_field(std::string& line, const std::string& field, bool only_field) {
  const bool formula = formula_like(field);
  // A lone empty field would make an empty line, which readers take for no
  // record at all; quoted it stays one empty field.
  // (One pass over the field's characters: a routing table has thousands.)
  const bool special = std::any_of(field.begin(), field.end(),
                                   [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
  const bool quoted = special || (only_field && field.empty());
  if (quoted) line += '"';
  if (formula) line += '\'';
  if (!quoted) {
    line += field;
    return;
  }
  for (const char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::array<std::uint64_t, 20> powers_of_ten = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The fewest decimals q for which some N x 10^-q reads back as the single
// 4m x 2^-shift, and of those N the nearest to it (an exact tie to the even
// one, as the standard's shortest form resolves it). The singles that read
// back lie between the midpoints to the neighbours, (4m - 2) and (4m + 2) x
// 2^-shift, the lower one (4m - 1) at a power of two, whose neighbour below
// is half as far; a decimal exactly on a midpoint reads as the even
// mantissa. upper x 10^q stays below 2^26 x 2^60 for the shifts taken (up
// to 55).
struct Shortest {
  std::uint32_t digits;  // N, at most 9 digits
  int decimals;          // q
};

// The least q with 3 x 10^q >= 2^(shift + 1): there the interval, at least
// 3 x 2^-shift wide, spans two units of 10^-q, so some N lies inside it.
constexpr int max_shift = 55;
constexpr std::array<int, max_shift + 1> wide_enough = [] {
  std::array<int, max_shift + 1> q{};
  for (int shift = 0; shift <= max_shift; ++shift) {
    std::uint64_t three_powers = 3;
    while (three_powers < (std::uint64_t{1} << (shift + 1))) {
      three_powers *= 10;
      ++q[static_cast<std::size_t>(shift)];
    }
  }
  return q;
}();

// Int: a whole number type that holds upper x 10^q for the q tried.
template <typename Int>
Shortest shortest_decimal(std::uint32_t mantissa, int shift) {
  const std::uint64_t value4 = std::uint64_t{mantissa} * 4;
  const std::uint64_t upper = value4 + 2;
  const std::uint64_t lower = mantissa == (1u << 23) ? value4 - 1 : value4 - 2;
  const bool inclusive = mantissa % 2 == 0;
  const Int unit_mask = (Int{1} << shift) - 1;
  // The least N with N x 2^shift >= low (> when the ends do not read back)
  // and the largest with N x 2^shift <= high (<), low and high the ends
  // times 10^q: ceilings and floors by adding before the shift.
  const Int low_add = inclusive ? unit_mask : unit_mask + 1;
  const Int high_less = inclusive ? 0 : 1;
  const auto first_at = [&](std::uint64_t scale) { return (Int{lower} * scale + low_add) >> shift; };
  const auto last_at = [&](std::uint64_t scale) { return (Int{upper} * scale - high_less) >> shift; };
  // Whether some N x 10^-q lies in the interval. Once one does, 10N does
  // at q + 1: the fewest decimals are found by going down from a q that has
  // one until the next has none.
  const auto some_at = [&](int q) {
    const std::uint64_t scale = powers_of_ten[static_cast<std::size_t>(q)];
    return first_at(scale) <= last_at(scale);
  };
  int q = wide_enough[static_cast<std::size_t>(shift)];
  while (q > 0 && some_at(q - 1)) --q;

  const std::uint64_t scale = powers_of_ten[static_cast<std::size_t>(q)];
  const Int exact = Int{value4} * scale;
  const Int half = Int{1} << (shift - 1);
  Int nearest = exact >> shift;
  const Int rest = exact & unit_mask;
  if (rest > half || (rest == half && (nearest & 1) != 0)) ++nearest;
  // The nearest N may lie just outside where the interval is cut short:
  // then the nearest inside is its end.
  const Int first = first_at(scale), last = last_at(scale);
  if (nearest < first) nearest = first;
  if (nearest > last) nearest = last;
  return {static_cast<std::uint32_t>(nearest), q};
}

// The shortest decimal of the single 4m x 2^-shift (shift 3 to 55): in
// 64 bits where upper x 10^q stays below 2^26 x 10^11, in 128 otherwise.
Shortest shortest_decimal(std::uint32_t mantissa, int shift) {
  constexpr int most_decimals_in_64_bits = 11;
  if (wide_enough[static_cast<std::size_t>(shift)] <= most_decimals_in_64_bits)
    return shortest_decimal<std::uint64_t>(mantissa, shift);
  return shortest_decimal<Wide>(mantissa, shift);
}

// The shortest text of `d`: printf's fixed form ("0.0125", "1000") or its
// exponent form ("1.25e-05", "1e+10"), whichever has fewer characters, the
// fixed form when they tie.
//
// The fixed form is written in pieces of a constant 16 bytes (no call for
// each): a single of the whole-number path has at most 7 integer digits
// (below 2^23) and at most 3 zeros after "0." (with a 4th the exponent form
// is as short), so the pieces end within max_number_text of `out`.
char* write_decimal(char* out, bool negative, Shortest d) {
  char buffer[32] = {};  // the digits end at 16; the pieces read on past them
  const char* const digits = write_digits_before(buffer + 16, d.digits);
  const int count = static_cast<int>(buffer + 16 - digits);
  const int exponent = count - 1 - d.decimals;  // of the first digit
  int significant = count;
  while (significant > 1 && digits[significant - 1] == '0') --significant;

  const int exponent_magnitude = exponent < 0 ? -exponent : exponent;
  const int scientific = significant + (significant > 1 ? 1 : 0) + 2 + (exponent_magnitude >= 100 ? 3 : 2);
  int fixed = 0;
  if (exponent >= 0)
    fixed = exponent + 1 + (significant > exponent + 1 ? 1 + significant - (exponent + 1) : 0);
  else
    fixed = 2 + (-exponent - 1) + significant;

  if (negative) *out++ = '-';
  if (fixed <= scientific) {
    if (exponent >= 0) {
      // The integer digits are all digits of N: with no decimals N keeps
      // its trailing zeros, with some it has none (one fewer would do).
      std::memcpy(out, digits, 16);
      out += exponent + 1;
      if (significant > exponent + 1) {
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, 16);
        out += significant - (exponent + 1);
      }
    } else {
      std::memcpy(out, "0.000", 5);
      out += 2 + (-exponent - 1);
      std::memcpy(out, digits, 16);
      out += significant;
    }
    return out;
  }
  *out++ = digits[0];
  if (significant > 1) {
    *out++ = '.';
    for (int i = 1; i < significant; ++i) *out++ = digits[i];
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  if (exponent_magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 4, exponent_magnitude).ptr;
}

}  // namespace

char* write_shortest_number(char* out, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const int biased_exponent = static_cast<int>((bits >> 23) & 0xff);
  // Singles from 2^-30 up to 2^23, where a unit in the last place is at most
  // a half: one pass of whole-number arithmetic. The others (zero, the
  // largest and the smallest, inf and NaN) as the standard library writes
  // them.
  if (biased_exponent >= 127 - 30 && biased_exponent < 127 + 23) {
    const std::uint32_t mantissa = (bits & 0x7fffff) | (1u << 23);
    // value = mantissa x 2^(biased_exponent - 150); the shift counts the
    // bits of 4 x mantissa below the point.
    return write_decimal(out, (bits >> 31) != 0, shortest_decimal(mantissa, 150 - biased_exponent + 2));
  }
  if (std::isnan(value)) return std::copy_n("nan", 3, out);
  // to_chars without a format or precision gives the shortest text that
  // reads back to the same float, in the "C" locale's form.
  const std::to_chars_result result = std::to_chars(out, out + max_number_text, value);
  if (result.ec != std::errc{}) throw std::logic_error("shortest_number: buffer too small");
  return result.ptr;
}

std::string shortest_number(float value) {
  char text[max_number_text];
  return std::string(text, write_shortest_number(text, value));
}

CsvTable::CsvTable(std::vector<std::string> header) : columns_(header.size()) {
  if (columns_ == 0) throw std::logic_error("CsvTable: a header of no fields");
  add_row(header);
}

void CsvTable::check_width(std::size_t fields) const {
  if (fields != columns_)
    throw std::logic_error("CsvTable: a row of " + std::to_string(fields) + " fields under a header of " +
                           std::to_string(columns_));
}

void CsvTable::add_row(const std::vector<std::string>& fields) {
  check_width(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text_ += ',';
    append_field(text_, fields[i], fields.size() == 1);
  }
  text_ += "\r\n";
}

void CsvTable::add_number_row(std::initializer_list<float> values) {
  check_width(values.size());
  // Each number, its comma or the line end, written straight into the text.
  const std::size_t start = text_.size();
  text_.resize(start + values.size() * (max_number_text + 1) + 1);
  char* const first = text_.data() + start;
  char* at = first;
  for (const float value : values) {
    if (at != first) *at++ = ',';
    at = write_shortest_number(at, value);
  }
  *at++ = '\r';
  *at++ = '\n';
  text_.resize(start + static_cast<std::size_t>(at - first));
}

}  // namespace kovril
