#include "output/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kovril {
namespace {

// --- shortest number ------------------------------------------------------

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

// strtof of the whole text; fails the test when it leaves characters unread.
float read_back(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "'" << text << "' is not read to its end";
  return value;
}

// A decimal as digits times a power of ten: 0.0125 is {"125", -4}.
struct Decimal {
  bool negative;
  std::string digits;  // no leading or trailing zeros
  int exponent;
};

// The fewest characters of the decimal's text in either of printf's styles,
// fixed ("0.0125", "42342830") or exponent ("1.25e-02", "1e+10").
std::size_t shortest_length(const Decimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int power = d.exponent + n - 1;  // of the first digit
  const std::size_t sign = d.negative ? 1 : 0;
  const std::size_t exponent_digits = std::max<std::size_t>(2, std::to_string(std::abs(power)).size());
  const std::size_t scientific = sign + static_cast<std::size_t>(n) + (n > 1 ? 1 : 0) + 2 + exponent_digits;
  std::size_t fixed = sign;
  if (d.exponent >= 0)
    fixed += static_cast<std::size_t>(n + d.exponent);
  else if (power >= 0)
    fixed += static_cast<std::size_t>(n) + 1;
  else
    fixed += 2 + static_cast<std::size_t>(-power - 1 + n);
  return std::min(scientific, fixed);
}

float value_of(const Decimal& d) {
  return read_back((d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent));
}

Decimal trimmed(bool negative, std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return {negative, digits, exponent};
}

// Some decimal of k significant digits that reads back as `value` and is
// written in fewer characters than `length`; "" when none is. The floats
// that read as `value` form an interval around it, so of the k-digit
// decimals only the nearest below and the nearest above can read back.
std::string shorter_text_that_reads_back(float value, std::size_t length) {
  // glibc's printf writes a float's exact binary value in full.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.120e", static_cast<double>(std::fabs(value)));
  const std::string text = exact;
  const std::size_t e = text.find('e');
  const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int power = std::stoi(text.substr(e + 1));
  const bool negative = std::signbit(value);
  for (int k = 1; k < 10; ++k) {
    std::string down = digits.substr(0, static_cast<std::size_t>(k));
    std::string up = down;
    int at = k - 1;
    while (at >= 0 && up[static_cast<std::size_t>(at)] == '9') up[static_cast<std::size_t>(at--)] = '0';
    int up_power = power;
    if (at < 0) {
      up.insert(up.begin(), '1');
      up.pop_back();
      ++up_power;
    } else {
      ++up[static_cast<std::size_t>(at)];
    }
    for (const Decimal& d : {trimmed(negative, down, power - k + 1), trimmed(negative, up, up_power - k + 1)}) {
      if (shortest_length(d) < length && bits_of(value_of(d)) == bits_of(value))
        return (negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    }
  }
  return "";
}

TEST(ShortestNumber, EveryFiniteFloatOfASampleReadsBackAndNoShorterDecimalWould) {
  std::vector<float> sample = {
      0.1f,          1.0f / 3.0f,   1.0f,           2.5f,      100.0f,   16777216.0f, 16777217.0f,
      1e10f,         1e-10f,        123456.7f,      9.999999f, 0.3f,     FLT_MAX,     -FLT_MAX,
      FLT_MIN,       FLT_TRUE_MIN,  -FLT_TRUE_MIN,  FLT_EPSILON, 5.54f,  3.94f,       -17.03f,
      std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 8.589973e9f, 9.5f,
  };
  std::mt19937 random(20240611);
  while (sample.size() < (1u << 18)) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) sample.push_back(value);
  }
  int failures = 0;
  for (const float value : sample) {
    const std::string text = shortest_number(value);
    const bool reads_back = bits_of(read_back(text)) == bits_of(value);
    const std::string shorter = shorter_text_that_reads_back(value, text.size());
    const bool plain = text.find_first_of(",\" ") == std::string::npos;
    if (reads_back && shorter.empty() && plain) continue;
    ADD_FAILURE() << "bits 0x" << std::hex << bits_of(value) << std::dec << ": '" << text << "'"
                  << (reads_back ? "" : " does not read back") << (shorter.empty() ? "" : ", shorter: " + shorter);
    if (++failures == 10) break;
  }
}

// The standard library's shortest form (std::to_chars without a format) is
// the text this program has always written; it is compared over every
// single of [1, 2) and of the million bit patterns on either side of each
// end of the whole-number path, both signs, and over every 1021st bit
// pattern (every exponent: zeros, subnormals, inf, NaN).
TEST(ShortestNumber, IsTheStandardLibrarysShortestText) {
#ifdef KOVRIL_SANITIZED_TESTS
  constexpr std::uint32_t step = 4093;  // the sanitizers slow every call some tenfold
#else
  constexpr std::uint32_t step = 1;
#endif
  struct Range {
    std::uint32_t first, last, step;
  };
  constexpr std::uint32_t around = 1u << 20;
  const Range ranges[] = {
      {bits_of(0x1p-30f) - around, bits_of(0x1p-30f) + around, step},
      {bits_of(0x1p23f) - around, bits_of(0x1p23f) + around, step},
      {bits_of(1.0f), bits_of(2.0f), step},
      {0, 0x7fffffff, 1021},
  };
  // And every power of two with its neighbours, where the singles that read
  // back reach half as far below as above.
  std::vector<Range> powers_of_two;
  for (std::uint32_t exponent = 1; exponent < 255; ++exponent)
    powers_of_two.push_back({(exponent << 23) - 2, (exponent << 23) + 2, 1});
  int failures = 0;
  std::vector<Range> all(std::begin(ranges), std::end(ranges));
  all.insert(all.end(), powers_of_two.begin(), powers_of_two.end());
  for (const Range& range : all) {
    for (std::uint64_t b = range.first; b <= range.last && failures < 10; b += range.step) {
      for (const std::uint32_t sign : {0u, 0x80000000u}) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(b) | sign);
        char expected[64];
        const char* const end = std::isnan(value) ? std::copy_n("nan", 3, expected)
                                                  : std::to_chars(expected, expected + sizeof expected, value).ptr;
        const std::string text = shortest_number(value);
        if (text == std::string_view(expected, static_cast<std::size_t>(end - expected))) continue;
        ADD_FAILURE() << "bits 0x" << std::hex << bits_of(value) << std::dec << ": '" << text << "', to_chars '"
                      << std::string_view(expected, static_cast<std::size_t>(end - expected)) << "'";
        ++failures;
      }
    }
  }
}

TEST(ShortestNumber, SpecialValues) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},  // the exact value: it reads back with its sign
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan"},
      {-std::numeric_limits<float>::quiet_NaN(), "nan"},
      {5.54f, "5.54"},
      {1e10f, "1e+10"},
      {1e-5f, "1e-05"},
      {123456.0f, "123456"},
      {0.001f, "0.001"},
  };
  for (const Case& c : cases) EXPECT_EQ(shortest_number(c.value), c.expected) << "value " << c.value;
  EXPECT_TRUE(std::signbit(read_back(shortest_number(-0.0f))));
}

// --- CSV table ------------------------------------------------------------

TEST(CsvTable, QuotesOnlyTheFieldsThatNeedIt) {
  struct Case {
    std::vector<std::string> fields;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{"a", "b c", " d "}, "a,b c, d \r\n"},
      {{"", "", ""}, ",,\r\n"},
      {{"1,5", "x"}, "\"1,5\",x\r\n"},
      {{"say \"hi\"", "\""}, "\"say \"\"hi\"\"\",\"\"\"\"\r\n"},
      {{"two\r\nlines", "lf\n", "cr\r"}, "\"two\r\nlines\",\"lf\n\",\"cr\r\"\r\n"},
      {{"5.54", "-0", "1e+10"}, "5.54,-0,1e+10\r\n"},
  };
  for (const Case& c : cases) {
    CsvTable table(std::vector<std::string>(c.fields.size(), "h"));
    table.add_row(c.fields);
    std::string expected = "h";
    for (std::size_t i = 1; i < c.fields.size(); ++i) expected += ",h";
    expected += std::string("\r\n") + c.line;
    EXPECT_EQ(table.text(), expected) << "first field '" << c.fields[0] << "'";
  }
}

TEST(CsvTable, WritesTheHeaderAndRowsInOrderWithALoneEmptyFieldQuoted) {
  CsvTable flows({"duration (min)", "intensity (in/hr)", "flow (cfs)"});
  flows.add_row({"10", "5.3", "3.94"});
  flows.add_row({"20", "4.1", "2.7"});
  EXPECT_EQ(flows.text(), "duration (min),intensity (in/hr),flow (cfs)\r\n10,5.3,3.94\r\n20,4.1,2.7\r\n");

  // One empty field alone on its line would read as no record at all.
  CsvTable messages({"message"});
  messages.add_row({""});
  messages.add_row({"routing skipped"});
  EXPECT_EQ(messages.text(), "message\r\n\"\"\r\nrouting skipped\r\n");
}

// A text a spreadsheet would take for a formula is shown as text; a number
// that begins with a minus sign stays a number.
TEST(CsvTable, TextThatWouldBeAFormulaGetsALeadingQuoteAndNumbersStayAsTheyAre) {
  struct Case {
    const char* field;
    const char* written;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"http://x.invalid\",\"y\")", "\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"y\"\")\""},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"-", "'-"},
      {"-1.5", "-1.5"},
      {"-0", "-0"},
      {"-1e-05", "-1e-05"},
      {"-inf", "-inf"},
      {"nan", "nan"},
      {"a=b", "a=b"},
      {" =x", " =x"},
  };
  for (const Case& c : cases) {
    CsvTable table({"h"});
    table.add_row({c.field});
    EXPECT_EQ(table.text(), std::string("h\r\n") + c.written + "\r\n") << c.field;
  }
  CsvTable header({"@SUM(1+1) (cfs)", "stage (ft)"});
  EXPECT_EQ(header.text(), "'@SUM(1+1) (cfs),stage (ft)\r\n");
}

TEST(CsvTable, ANumberRowIsTheRowOfTheNumbersShortestTexts) {
  const std::vector<float> values = {-1.5f, 0.0f, -0.0f, 1e10f, 123456.7f, -1e-5f, 3.94f};
  CsvTable numbers(std::vector<std::string>(values.size(), "h"));
  CsvTable texts(std::vector<std::string>(values.size(), "h"));
  numbers.add_number_row({-1.5f, 0.0f, -0.0f, 1e10f, 123456.7f, -1e-5f, 3.94f});
  std::vector<std::string> fields;
  for (const float value : values) fields.push_back(shortest_number(value));
  texts.add_row(fields);
  EXPECT_EQ(numbers.text(), texts.text());
  EXPECT_EQ(numbers.text(), "h,h,h,h,h,h,h\r\n-1.5,0,-0,1e+10,123456.7,-1e-05,3.94\r\n");
  EXPECT_THROW(numbers.add_number_row({1.0f}), std::logic_error);
}

TEST(CsvTable, RefusesRowsOfAnotherWidthAndAnEmptyHeader) {
  CsvTable table({"a", "b"});
  EXPECT_THROW(table.add_row({"1"}), std::logic_error);
  EXPECT_THROW(table.add_row({"1", "2", "3"}), std::logic_error);
  EXPECT_THROW(table.add_row({}), std::logic_error);
  EXPECT_EQ(table.text(), "a,b\r\n");  // nothing of the refused rows is kept
  EXPECT_THROW(CsvTable({}), std::logic_error);
}

}  // namespace
}  // namespace kovril
