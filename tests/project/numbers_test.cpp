/*
 * Checks the conversions between numbers and text, the picture and print-zone layout, and the
 * arithmetic that raises run-time errors. Most tests walk a table of inputs and expected results,
 * compare exactly, and name the input on failure, so a new case is usually one more row. Text
 * reading is also held against strtod on generated decimals, and number text is read back to see
 * that little is lost. For errors, error_of turns the exception into its code, which the tests
 * compare. The tests share no changing state and can run in any order.
 */
#include "project/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/run_time_error.h"

namespace kovril {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to everything, itself included, so it serves here as an input and not as an
// expected value.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// The code of the run-time error `call` raises; fails the test when it
// raises none.
ErrorCode error_of(const std::function<void()>& call) {
  // Catches RunTimeError alone; an exception of another type leaves the function and fails the
  // test through the framework.
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.code();
  }
  // ADD_FAILURE records the failure and goes on, so a value must still be returned. FAIL() would
  // not compile here, because it returns from a void function.
  ADD_FAILURE() << "no run-time error raised";
  return ErrorCode{};
}

// --- text value -----------------------------------------------------------

struct TextValueCase {
  // A plain C string, so a case in this table cannot carry text beyond a NUL; that input needs a
  // string_view with its own length.
  const char* text;
  double expected;
};

TEST(TextValue, ReadsTheNumberAtTheStartOfTheText) {
  // Two cases traced: " - 1 . 5 E 2" loses its blanks and reads as -1.5E2, which is -150; "&18" is
  // octal, stops at the 8, which is no octal digit, and gives 1. A point ends an exponent, so
  // "3E2.5" is 300, and an exponent without digits counts as none. A sign before "&" leaves no
  // number at all, hence 0 for "-&H1F".
  const std::vector<TextValueCase> cases = {
      {"", 0},
      {"40", 40},
      {".75", .75},
      {"0.05", 0.05},
      {"007", 7},
      {"5.", 5},
      {"+5", 5},
      {"-2.5", -2.5},
      {"17.5", 17.5},
      {"12345678901234567890", 12345678901234567890.0},
      // blanks are skipped wherever they stand
      {"  17.5  ", 17.5},
      {"1 2", 12},
      {"1 000 000", 1e6},
      {" - 1 . 5 E 2", -150},
      {"\t3\n", 3},
      {"\n-\t4", -4},
      // exponent: E or D, either case, optional sign and digits
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5E-1", .25},
      {"1D2", 100},
      {"1d-2", 0.01},
      {"1E", 1},
      {"1E+", 1},
      {"1E-", 1},
      {"3E2.5", 300},
      {".5E1", 5},
      // the first other character ends the number
      {"1,5", 1},
      {"12abc", 12},
      {"1.2.3", 1.2},
      {"1+2", 1},
      {"4-", 4},
      // no digits: 0
      {"abc", 0},
      {".", 0},
      {"-", 0},
      {"+", 0},
      {"--1", 0},
      {"+-1", 0},
      {"E5", 0},
      {".E5", 0},
      {"[None]", 0},
      {"-0", 0},
      {"0.000", 0},
      // hexadecimal and octal whole numbers
      {"&H1F", 31},
      {"&h1f", 31},
      {"&HfF", 255},
      {"&H", 0},
      {"&H1G", 1},
      {"& H 1 F", 31},
      {"&HFFFF", 65535},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&O", 0},
      {"&O8", 0},
      {"&18", 1},
      {"&X", 0},
      {"&", 0},
      {"-&H1F", 0},
      // beyond the single range: left to `single`
      {"1E39", 1e39},
      {"1E-400", 0},
      {"1E400", kInf},
      {"-1E400", -kInf},
  };
  for (const auto& c : cases) {
    // Equality holds between 0 and -0, so this comparison cannot see the sign of a zero; the next
    // test looks at it.
    EXPECT_EQ(text_value(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

// The sign bit is read directly because -0 == 0 is true. The last text is not a written zero: it
// is a value too small for a double, and the zero it becomes must lose its sign as well.
TEST(TextValue, ZeroHasNoSign) {
  EXPECT_FALSE(std::signbit(text_value("-0")));
  EXPECT_FALSE(std::signbit(text_value("-0.0E5")));
  EXPECT_FALSE(std::signbit(text_value("-1E-400")));
}

// The value of a decimal text is the double nearest to it, as glibc's
// strtod reads the same decimal: generated texts of 1 to 24 digits, a point
// anywhere, exponents on either side of the exactly held powers of ten
// (10^22), and decimals next to halfway between two doubles.
TEST(TextValue, IsTheNearestDoubleToTheDecimal) {
  // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
  std::mt19937_64 random(20261221);
  // Hand-picked hard cases lead the list. 9007199254740993 is 2^53 + 1, exactly halfway between
  // two doubles, and goes to the even one, 9007199254740992. Others lie at the smallest subnormal,
  // just under the smallest normal and at the largest double.
  std::vector<std::string> texts = {"9007199254740993", "900719925474099.3", "1E22", "1E23", "123456789012345E-22",
                                    "123456789012345E-23", "999999999999999E22", "0.1", "2.2250738585072011E-308",
                                    "4.9406564584124654E-324", "1.7976931348623157E308", "1.0000000000000002220446"};
  for (int i = 0; i < 200'000; ++i) {
    std::string digits;
    const auto count = 1 + random() % 24;
    for (std::uint64_t k = 0; k < count; ++k) digits.push_back(static_cast<char>('0' + random() % 10));
    std::string text = random() % 2 ? "-" : "";
    // Ranges from 0 to count + 1, the last meaning no point. With the digits 123 the five outcomes
    // are ".123", "1.23", "12.3", "123." and "123".
    const auto point = random() % (count + 2);
    text += point <= count ? digits.substr(0, point) + "." + digits.substr(point) : digits;
    // About two texts in three get an exponent, from -30 to 30; a positive one is written without
    // its sign.
    if (random() % 3 != 0) text += std::string(random() % 2 ? "E" : "D") + std::to_string(static_cast<int>(random() % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string c_form = text;
    // strtod does not know D as an exponent letter and would stop there, so the copy it reads has
    // E instead. text_value still gets the text as generated.
    const std::size_t letter = c_form.find('D');
    if (letter != std::string::npos) c_form[letter] = 'E';
    const double expected = std::strtod(c_form.c_str(), nullptr);
    const double read = text_value(text);
    // -0 reads as 0: compare the values, and the bits of all else.
    if (expected == 0 ? read != 0 : std::bit_cast<std::uint64_t>(read) != std::bit_cast<std::uint64_t>(expected)) {
      ADD_FAILURE() << "\"" << text << "\": " << read << ", strtod " << expected;
      // Stops at the first mismatch, since one fault in the reading could otherwise report a great
      // many of the 200,000 texts.
      break;
    }
  }
}

TEST(TextValue, StopsAtEmbeddedNul) {
  // The literal is split because "\03" would be read as one octal escape. The length 4 is given
  // because a string_view made from the pointer alone would end at the NUL.
  EXPECT_EQ(text_value(std::string_view("12\0" "3", 4)), 12);
}

// --- number text ------------------------------------------------------------

struct NumberTextCase {
  // Literals are rounded to the nearest single before the call, so the expected text follows the
  // stored value and not the digits typed in the table.
  float value;
  const char* expected;
};

TEST(NumberText, WritesSevenSignificantDigits) {
  // The rows fix where the form changes. From 10000000 upwards the exponent form is used. Below 1
  // the plain form stays while the rounded digits end within seven decimals: .0012345 just fits,
  // while 1.5E-07 would need eight. Trailing zeros are dropped, so 0.1f, stored as
  // 0.10000000149..., gives ".1".
  const std::vector<NumberTextCase> cases = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {40.0f, "40"},
      {100.0f, "100"},
      {.75f, ".75"},
      {-.5f, "-.5"},
      {-2.5f, "-2.5"},
      {0.1f, ".1"},
      {2.7f, "2.7"},
      {0.125f, ".125"},
      {123.456f, "123.456"},
      {1.0f / 3.0f, ".3333333"},
      {2.0f / 3.0f, ".6666667"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {.0012345f, ".0012345"},
      {1e-7f, ".0000001"},
      // an exact half at the 7th digit rounds away from zero
      {1234567.5f, "1234568"},
      {-1234567.5f, "-1234568"},
      {1234.5625f, "1234.563"},
      // exponent form
      {10000000.0f, "1E+07"},
      {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"},
      {1e-8f, "1E-08"},  // float 9.99999993923e-9 carries too
      {1.5e-7f, "1.5E-07"},
      {1.25e-8f, "1.25E-08"},
      {.00012345678f, "1.234568E-04"},
      {5e20f, "5E+20"},
      {FLT_MAX, "3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {FLT_MIN, "1.175494E-38"},
      {FLT_TRUE_MIN, "1.401298E-45"},
      // rounding that carries into a new digit switches the form
      {9999999.5f, "1E+07"},  // the float itself is 10000000
      {9999999.6f, "1E+07"},
      {999999.94f, "999999.9"},  // float 999999.9375: no carry
      {1e-6f, ".000001"},        // float 9.99999997475e-7
      {1e-5f, ".00001"},         // float 9.99999974738e-6
      {0.01f, ".01"},            // float .00999999977648
      {1e38f, "1E+38"},  // float 99999996802856924650656260769173209088
      // never stored, but written all the same
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_text(c.value), c.expected) << "value " << c.value;
  }
}

TEST(NumberText, ReadsBackAsTheSameSingle) {
  const std::vector<float> values = {0.1f, 2.7f, 17.5f, 1.0f / 3.0f, 12345.67f, 4.2e-5f,
                                     -6.5e12f, 9.87654e-20f};
  for (float value : values) {
    const float read = static_cast<float>(text_value(number_text(value)));
    // The tolerance is relative, so it suits both 4.2e-5 and -6.5e12. Rounding to seven
    // significant digits moves a value by at most 5 parts in 10 million, which leaves room for the
    // rounding back to a single.
    EXPECT_NEAR(read, value, std::fabs(value) * 1e-6f) << number_text(value);
  }
}

// --- number picture ---------------------------------------------------------

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

TEST(NumberPicture, RightAlignsInThePicture) {
  // Here each result is exactly as long as its picture: 40 through "####.##" is "40.00", five
  // characters, with two blanks in front to make seven. A value below 1 gets a 0 before the point
  // if the picture has a position for it.
  const std::vector<PictureCase> cases = {
      {40, "####.##", "  40.00"},
      {.75, "##.##", " 0.75"},
      {.65, "#.##", "0.65"},
      {.65, "##.##", " 0.65"},
      {2.70, "########.##", "       2.70"},
      {3.94, "########.##", "       3.94"},
      {12.5, "########.##", "      12.50"},
      {1.25, "########.##", "       1.25"},
      {3.4, "########.##", "       3.40"},
      {4.5, "##########.##", "         4.50"},
      {14.4, "#####.#", "   14.4"},
      {7.2, "####.#", "   7.2"},
      {0.0123, "##.####", " 0.0123"},
      {0.035, "##.###", " 0.035"},
      {1.5, "###.##", "  1.50"},
      {5, "########", "       5"},
      {30, "#####", "   30"},
      {123.45, "#####.##", "  123.45"},
      {0, "#####", "    0"},
      {0, "########.##", "       0.00"},
      {0, "#.##", "0.00"},
      {1234, "####", "1234"},
      {9999.99, "####.##", "9999.99"},
      // a picture without "#" before the point writes no 0
      {0.5, ".##", ".50"},
      {0, ".##", ".00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_picture(c.value, c.picture), c.expected)
        << c.value << " through \"" << c.picture << "\"";
  }
}

TEST(NumberPicture, NegativeValues) {
  // The sign uses up one of the positions before the point, and the 0 of a value below 1 gives way
  // to it when there is only one.
  const std::vector<PictureCase> cases = {
      {-2.5, "####.##", "  -2.50"},
      {-40, "########.##", "     -40.00"},
      {-0.5, "#.##", "-.50"},  // the "-" takes the only integer position
      {-0.5, "##.##", "-0.50"},
      {-0.5, "###.##", " -0.50"},
      {-999.99, "####.##", "-999.99"},
      // rounding to zero keeps the sign
      {-0.001, "#.##", "-.00"},
      {-0.001, "##.##", "-0.00"},
      {-0.4, "#####", "   -0"},
      // -0 is not negative
      {-0.0, "#.##", "0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_picture(c.value, c.picture), c.expected)
        << c.value << " through \"" << c.picture << "\"";
  }
}

TEST(NumberPicture, RoundsTheExactBinaryValueHalvesAwayFromZero) {
  // What counts is the stored binary value, not the decimal typed: 0.125 is held exactly and its
  // half goes up, while 2.675 is held slightly low and goes down. Widening a single to double is
  // exact, so those rows keep the single's own error.
  const std::vector<PictureCase> cases = {
      // exact halves
      {0.125, "#.##", "0.13"},
      {-0.125, "#.##", "-.13"},
      {-0.125, "##.##", "-0.13"},
      {0.25, "#.#", "0.3"},
      {0.5, "#", "1"},
      {1.5, "#", "2"},
      {2.5, "#", "3"},
      {-2.5, "##", "-3"},
      {0.375, "##.##", " 0.38"},
      {1234.5625, "#####.###", " 1234.563"},
      // decimal literals that lie just below a half
      {0.35, "#.#", "0.3"},     // 0.34999999999999997779...
      {2.675, "#.##", "2.67"},  // 2.67499999999999982236...
      {1.005, "#.##", "1.00"},  // 1.00499999999999989341...
      // and just above
      {0.05, "#.#", "0.1"},    // 0.05000000000000000277...
      {0.015, "#.##", "0.01"},  // 0.01499999999999999944...
      {0.045, "#.##", "0.04"},  // 0.04499999999999999833...
      // singles as the program hands them over
      {static_cast<double>(2.7f), "########.##", "       2.70"},
      {static_cast<double>(1.15f), "#.#", "1.1"},   // 1.14999997615814208984375
      {static_cast<double>(2.675f), "#.##", "2.67"},  // 2.6749999523162841796875
      {static_cast<double>(0.65f), "#.##", "0.65"},
      // tiny values
      {1e-300, "#.##", "0.00"},
      {-1e-300, "#.##", "-.00"},
      {4.9e-324, "##.####", " 0.0000"},
      {0.004999, "#.##", "0.00"},
      {0.005, "#.##", "0.01"},  // 0.005000000000000000104...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_picture(c.value, c.picture), c.expected)
        << c.value << " through \"" << c.picture << "\"";
  }
}

TEST(NumberPicture, TooWideIsWrittenInFullAfterPercent) {
  // The width is judged after rounding: 9.996 becomes 10.00 and no longer fits "#.##". The result
  // is then longer than its picture, so whatever follows on the line moves right. The full form
  // holds for up to four positions too many, a sign counted as one: 12345678 needs eight where
  // "####.##" has four.
  const std::vector<PictureCase> cases = {
      {9.996, "#.##", "%10.00"},  // rounds up into a new integer digit
      {99999.999, "####.##", "%100000.00"},
      {123456.7, "####.##", "%123456.70"},
      {12345.678, "####.##", "%12345.68"},
      {12345678, "####.##", "%12345678.00"},  // four positions more
      {-1234567, "####.##", "%-1234567.00"},  // four more with the sign
      {-2.5, "#", "%-3"},
      {-1000, "####", "%-1000"},
      {1000, "###", "%1000"},
      {5, ".##", "%5.00"},
      {-0.5, ".##", "%-.50"},
      {123456789012.0, "########.##", "%123456789012.00"},
      {100000, "#####", "%100000"},
      {999999999, "#####", "%999999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_picture(c.value, c.picture), c.expected)
        << c.value << " through \"" << c.picture << "\"";
  }
}

TEST(NumberPicture, FarTooWideIsWrittenInExponentForm) {
  // The mantissa fills the positions before the point, less one for a sign: 123456789 through
  // "####.##" becomes 1234.56789 x 10^5 and is written "%1234.57E+05". If rounding adds a digit,
  // the exponent goes up instead: 9999999999 through "#####" is 99999.99999 x 10^5, which rounds
  // to 100000 and is written "%10000E+06". The exponent has at least two digits.
  const std::vector<PictureCase> cases = {
      {123456789, "####.##", "%1234.57E+05"},  // five positions more
      {1234567890, "####.##", "%1234.57E+06"},
      {-12345678, "####.##", "%-123.46E+05"},  // five more with the sign
      {-1234567890, "####.##", "%-123.46E+07"},
      {1e10, "#####", "%10000E+06"},
      {9999999999.0, "#####", "%10000E+06"},  // rounding carries
      {9999949999.0, "#####", "%99999E+05"},
      {1234567890123.0, "########.##", "%12345678.90E+05"},
      {1e100, "########.##", "%10000000.00E+93"},
      {1e200, "####.##", "%1000.00E+197"},
      {1e300, "##.##", "%10.00E+299"},
      {-1.5e300, "##.##", "%-1.50E+300"},
      {DBL_MAX, "##.##", "%17.98E+307"},
      // no integer position left for the mantissa: one digit all the same
      {-1e10, "#.##", "%-1.00E+10"},
      {123456, ".##", "%1.23E+05"},
      {-12345, ".##", "%-1.23E+04"},
      {123456, "#.", "%1.E+05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_picture(c.value, c.picture), c.expected)
        << c.value << " through \"" << c.picture << "\"";
  }
}

TEST(NumberPicture, ManyDecimalsShowTheExactBinaryValue) {
  const std::string exact_tenth = "0.1000000000000000055511151231257827021181583404541015625";
  const std::string picture = "#." + std::string(200, '#');
  // The double nearest 0.1 ends after 55 decimals, so the rest of the 200 positions must be zeros,
  // not noise.
  EXPECT_EQ(number_picture(0.1, picture), exact_tenth + std::string(202 - exact_tenth.size(), '0'));
  const std::string tiny = number_picture(0x1p-1074, "#." + std::string(1100, '#'));
  EXPECT_EQ(tiny.size(), 1102u);
  // 2^-1074 = 4.940656458412...e-324 = 5^1074 / 10^1074: 1074 exact decimals
  EXPECT_EQ(tiny.substr(0, 338), "0." + std::string(323, '0') + "4940656458412");
  // Decimal k stands at index k + 1, after "0.", so index 1075 holds decimal 1074, the last that
  // is not zero. It is a 5, as every power of 5 ends in 5, and 1100 - 1074 = 26 zeros follow.
  EXPECT_EQ(tiny.substr(1075), "5" + std::string(26, '0'));
}

TEST(NumberPicture, NonFiniteValues) {
  // The text after "%" is not padded and takes no decimals from the picture.
  EXPECT_EQ(number_picture(kInf, "####.##"), "%INF");
  EXPECT_EQ(number_picture(-kInf, "####.##"), "%-INF");
  EXPECT_EQ(number_picture(kNan, "####.##"), "%NAN");
}

TEST(NumberPicture, DetentionHydrographReportLine) {
  // A detention hydrograph report line: time 5, inflow 12.5, stage 1.25, outflow 3.4, volume 4.5.
  const std::string line = number_picture(5.0f, "########") + number_picture(12.5f, "########.##") +
                           number_picture(1.25f, "########.##") +
                           number_picture(3.4f, "########.##") +
                           number_picture(4.5f, "##########.##");
  // Every value fits its picture, so the widths simply add up: 8 + 3 x 11 + 13 = 54.
  EXPECT_EQ(line, "       5      12.50       1.25       3.40         4.50");
  EXPECT_EQ(line.size(), 54u);
}

// --- printed number and print zones -----------------------------------------

struct PrintedCase {
  float value;
  const char* expected;
};

TEST(PrintedNumber, SignPositionNumberTextAndBlank) {
  // A value that is not negative gets a blank where the "-" would stand, so digits line up under
  // each other; -0 counts as not negative.
  const std::vector<PrintedCase> cases = {
      {1, " 1 "},     {0, " 0 "},         {-0.0f, " 0 "},     {-2.5f, "-2.5 "},
      {17.5f, " 17.5 "}, {15, " 15 "},    {.5f, " .5 "},      {-.5f, "-.5 "},
      {1e7f, " 1E+07 "}, {-1e-8f, "-1E-08 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printed_number(c.value), c.expected) << "value " << c.value;
  }
}

struct ZoneCase {
  std::size_t length;
  std::size_t expected;
};

TEST(PrintZone, PadsToTheNextZoneStart) {
  // Zones are 14 columns wide. A line that ends exactly on a boundary still moves on by a whole
  // zone, 14 to 28, but an empty line stays empty. Length 100 lies in the eighth zone and goes to
  // 8 x 14 = 112.
  const std::vector<ZoneCase> cases = {
      {0, 0},   {1, 14},  {3, 14},  {13, 14}, {14, 28},
      {15, 28}, {27, 28}, {28, 42}, {29, 42}, {100, 112},
  };
  for (const auto& c : cases) {
    std::string line(c.length, 'x');
    advance_print_zone(line);
    EXPECT_EQ(line.size(), c.expected) << "length " << c.length;
    EXPECT_EQ(line.substr(0, c.length), std::string(c.length, 'x'));
    // Searches from the old end of the line, so anything but blanks in the padding is found.
    EXPECT_EQ(line.find_first_not_of(' ', c.length), std::string::npos);
  }
}

TEST(PrintZone, InflowHydrographFileLines) {
  // The inflow hydrograph file: Tc = 15, inflow 17.5, critical duration 30.
  struct Line {
    float time, flow;
    std::string expected;
  };
  // 4 + 10 reaches column 14. The first row's item, " 0 ", has three columns and so needs 11
  // blanks.
  const std::string to_zone_2 = std::string(10, ' ');  // after a 4-column first item
  const std::vector<Line> lines = {
      {0, 0, " 0 " + std::string(11, ' ') + " 0 "},
      {15, 17.5f, " 15 " + to_zone_2 + " 17.5 "},
      {30, 17.5f, " 30 " + to_zone_2 + " 17.5 "},
      {45, 0, " 45 " + to_zone_2 + " 0 "},
  };
  for (const auto& l : lines) {
    std::string line = printed_number(l.time);
    advance_print_zone(line);
    line += printed_number(l.flow);
    EXPECT_EQ(line, l.expected);
  }
}

// --- single and checked arithmetic -------------------------------------------

struct SingleCase {
  double value;
  float expected;
};

TEST(Single, RoundsToNearestSingle) {
  // Singles near FLT_MAX are 2^104 apart, so adding 2^102 goes a quarter of the way to the next
  // step and must still round back to FLT_MAX.
  const double half_ulp_below = static_cast<double>(FLT_MAX) + 0x1p102;
  // 16777217 lies halfway between 16777216 and 16777218 and goes to the first, whose last mantissa
  // bit is 0; 16777219 goes up to 16777220 for the same reason. A value too small for a single,
  // such as 1e-50, becomes 0 without an error.
  const std::vector<SingleCase> cases = {
      {1.0, 1.0f},
      {0.1, 0.1f},
      {-2.5, -2.5f},
      {1.0 + 0x1p-24, 1.0f},  // a half: to even
      {16777217.0, 16777216.0f},
      {16777219.0, 16777220.0f},
      {1e-50, 0.0f},
      {static_cast<double>(FLT_MAX), FLT_MAX},
      {half_ulp_below, FLT_MAX},
      {-half_ulp_below, -FLT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(single(c.value), c.expected) << "value " << c.value;
  }
}

TEST(Single, RaisesOverflowBeyondTheSingleRange) {
  // Adding 2^103 lands exactly on the half, and since the mantissa of FLT_MAX is odd, the tie goes
  // upwards out of the range. Infinities and NaN raise the same error as a finite value that is
  // too large.
  const std::vector<double> values = {
      static_cast<double>(FLT_MAX) + 0x1p103,  // a half above FLT_MAX: to infinity
      -(static_cast<double>(FLT_MAX) + 0x1p103),
      1e39,
      -1e39,
      DBL_MAX,
      kInf,
      -kInf,
      kNan,
  };
  for (double value : values) {
    EXPECT_THROW(single(value), RunTimeError) << "value " << value;
    // Each value is passed twice: the line above checks the type of the exception, this one its
    // code.
    EXPECT_EQ(error_of([&] { single(value); }), ErrorCode::Overflow) << "value " << value;
  }
}

struct BinaryCase {
  double a, b, expected;
};

struct ErrorCase {
  double a, b;
  ErrorCode code;
};

TEST(Divide, Quotients) {
  const std::vector<BinaryCase> cases = {{6, 3, 2}, {1, 4, .25}, {-1, 8, -.125}, {0, 5, 0}};
  // The quotients are exactly representable in binary, so plain equality is enough.
  for (const auto& c : cases) EXPECT_EQ(divide(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(Divide, Errors) {
  // A zero divisor is reported before anything else: 0 / 0 is a division by zero too, and so is a
  // divisor of -0. The last row would be about 1e616, beyond the double range.
  const std::vector<ErrorCase> cases = {
      {1, 0, ErrorCode::DivisionByZero},
      {0, 0, ErrorCode::DivisionByZero},
      {-1, -0.0, ErrorCode::DivisionByZero},
      {1e308, 1e-308, ErrorCode::Overflow},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(divide(c.a, c.b), RunTimeError) << c.a << " / " << c.b;
    EXPECT_EQ(error_of([&] { divide(c.a, c.b); }), c.code) << c.a << " / " << c.b;
  }
  EXPECT_EQ(error_of([] { divide(1, 0); }), ErrorCode::DivisionByZero);
  // The check in the handler runs only if the error is raised, which the line before has already
  // required.
  try {
    divide(1, 0);
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 11);
  }
}

TEST(SquareRoot, RootsAndErrors) {
  EXPECT_EQ(square_root(4), 2);
  EXPECT_EQ(square_root(0), 0);
  EXPECT_EQ(square_root(-0.0), 0);
  EXPECT_EQ(square_root(2.25), 1.5);
  // There is no tolerance below zero: even -1e-300 is refused, although -0 is accepted above.
  for (double value : {-1.0, -1e-300, -kInf}) {
    EXPECT_THROW(square_root(value), RunTimeError) << value;
    EXPECT_EQ(error_of([&] { square_root(value); }), ErrorCode::InvalidArgument) << value;
  }
  try {
    square_root(-1);
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 5);
  }
}

TEST(Power, Powers) {
  // A negative base is allowed with a whole exponent, and the sign follows its parity: (-2)^3 is
  // -8, (-2)^2 is 4. 0^0 is 1, and 10^-400, too small for a double, gives 0 without an error.
  const std::vector<BinaryCase> cases = {
      {2, 10, 1024},  {-2, 3, -8}, {-2, 2, 4},   {2, -1, .5}, {0, 0, 1},
      {0, 2, 0},      {4, .5, 2},  {-8, -1, -.125}, {10, -400, 0}, {1.5, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(power(c.a, c.b), c.expected) << c.a << " ^ " << c.b;
  // 1.0 / 3.0 is not exactly a third, so the result may differ from 3 in its last bits;
  // EXPECT_DOUBLE_EQ allows four units in the last place.
  EXPECT_DOUBLE_EQ(power(27, 1.0 / 3.0), 3.0);
}

TEST(Power, Errors) {
  // A negative base with a fractional exponent is refused even where a real root exists, as for
  // the cube root of -8. Zero to a negative power counts as a division by zero, and a result too
  // large in either direction is an overflow: (-10)^401 would be negative.
  const std::vector<ErrorCase> cases = {
      {-8, 1.0 / 3.0, ErrorCode::InvalidArgument},
      {-2, .5, ErrorCode::InvalidArgument},
      {-0.1, 2.5, ErrorCode::InvalidArgument},
      {0, -1, ErrorCode::DivisionByZero},
      {0, -.5, ErrorCode::DivisionByZero},
      {10, 400, ErrorCode::Overflow},
      {-10, 401, ErrorCode::Overflow},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(power(c.a, c.b), RunTimeError) << c.a << " ^ " << c.b;
    EXPECT_EQ(error_of([&] { power(c.a, c.b); }), c.code) << c.a << " ^ " << c.b;
  }
  try {
    power(10, 400);
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 6);
  }
}

}  // namespace
}  // namespace kovril
