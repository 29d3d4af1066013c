// number_picture rounds most values with whole-number arithmetic; the text
// must be the one the printed exact expansion gives (number_picture_exact).
// Tens of millions of generated value/picture pairs, from a fixed seed,
// weighted towards where roundings go wrong: decimal halves exactly
// representable in binary, the nearest doubles and singles on either side
// of a decimal half, carries that add a digit, the edges of the fast range
// (2^53, 8 decimals, subnormals) and the program's own singles.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "project/numbers.h"

namespace kovril {
namespace {

#ifdef KOVRIL_SANITIZED_TESTS
constexpr long pairs = 400'000;  // the sanitizers slow every call some tenfold
#else
constexpr long pairs = 20'000'000;
#endif
constexpr std::uint64_t fixed_seed = 20240613;

// Every picture shape: 0 to 12 positions before the point, with no point or
// a point and 0 to 10 decimals (9 and 10 lie outside the fast rounding), and
// one wider than the fast way's buffer.
std::vector<std::string> pictures() {
  std::vector<std::string> all;
  for (int integers = 0; integers <= 12; ++integers) {
    const std::string before(static_cast<std::size_t>(integers), '#');
    if (integers > 0) all.push_back(before);
    for (int decimals = 0; decimals <= 10; ++decimals)
      all.push_back(before + "." + std::string(static_cast<std::size_t>(decimals), '#'));
  }
  all.push_back(std::string(70, '#') + ".##");
  return all;
}

class Values {
 public:
  explicit Values(std::uint64_t seed) : engine_(seed) {}
  double next() {
    const std::uint64_t r = bits();
    double v = 0;
    switch (r % 8) {
      case 0:  // any single, as the program stores its quantities
        v = std::bit_cast<float>(finite_single_bits(static_cast<std::uint32_t>(bits())));
        break;
      case 1:  // a decimal half n.5 x 10^-d, or a double next to it
        v = nudged((static_cast<double>(bits() % 100'000'000) + 0.5) / power_of_ten(), r >> 8);
        break;
      case 2:  // the same as a single, or a single next to it
        v = nudged_single(static_cast<float>((static_cast<double>(bits() % 10'000'000) + 0.5) / power_of_ten()),
                          r >> 8);
        break;
      case 3:  // binary fractions: k / 2^n, exact halves of the decimal places among them
        v = std::ldexp(static_cast<double>(bits() % (1u << 24)), -static_cast<int>(bits() % 30));
        break;
      case 4:  // just below a power of ten, where rounding adds a digit
        v = nudged(std::pow(10.0, static_cast<int>(bits() % 24) - 9) * (1 - 0.5e-9 * static_cast<double>(bits() % 8)),
                   r >> 8);
        break;
      case 5:  // around 2^53, where the fast rounding ends
        v = std::ldexp(1.0, 53) + static_cast<double>(static_cast<std::int64_t>(bits() % 4096) - 2048) *
                                      std::ldexp(1.0, static_cast<int>(bits() % 3));
        break;
      case 6:  // tiny and subnormal values, from any mantissa
        v = std::ldexp(static_cast<double>(bits() >> 11), -static_cast<int>(bits() % 1100) - 53);
        break;
      default:  // any finite double below 2^64
        v = std::bit_cast<double>((bits() % (std::uint64_t{1086} << 52)));
        break;
    }
    if (r & 0x80) v = -v;
    return v;
  }

 private:
  std::uint64_t bits() { return engine_(); }
  // Without the sign; the largest exponent (infinity, NaN) made one less.
  static std::uint32_t finite_single_bits(std::uint32_t b) {
    b &= 0x7fffffff;
    return (b >> 23) == 0xff ? b & 0x7f7fffff : b;
  }
  double power_of_ten() { return std::pow(10.0, static_cast<int>(bits() % 12)); }
  // `v` or one of the two doubles on either side of it.
  static double nudged(double v, std::uint64_t choice) {
    for (std::uint64_t k = 0; k < choice % 3; ++k) v = std::nextafter(v, choice & 4 ? 0.0 : HUGE_VAL);
    return v;
  }
  static double nudged_single(float v, std::uint64_t choice) {
    for (std::uint64_t k = 0; k < choice % 3; ++k) v = std::nextafter(v, choice & 4 ? 0.0f : HUGE_VALF);
    return v;
  }
  std::mt19937_64 engine_;
};

// The text write_number_picture writes into a buffer of the room it asks.
std::string written(double value, const std::string& picture) {
  const NumberPicture p(picture);
  std::vector<char> room(picture_room(p));
  char* end = write_number_picture(room.data(), value, p);
  return std::string(room.data(), end);
}

struct Mismatches {
  long count = 0;
  std::string examples;  // the first ten
};

Mismatches compare_pairs(std::uint64_t seed, long count) {
  const std::vector<std::string> shapes = pictures();
  Values values(seed);
  Mismatches found;
  for (long i = 0; i < count; ++i) {
    const double value = values.next();
    const std::string& picture = shapes[static_cast<std::size_t>(i) % shapes.size()];
    const std::string fast = number_picture(value, picture);
    const std::string exact = number_picture_exact(value, picture);
    if (fast == exact && written(value, picture) == exact) continue;
    if (++found.count <= 10) {
      char hex[64];
      std::snprintf(hex, sizeof hex, "%a", value);
      found.examples += std::string(hex) + " through \"" + picture + "\": \"" + fast + "\", written \"" +
                        written(value, picture) + "\", exact \"" + exact + "\"\n";
    }
  }
  return found;
}

// Two halves on two threads, each from a seed of its own, so that the
// pairs do not depend on the scheduling.
TEST(NumberPicturePaths, FastRoundingGivesTheTextOfTheExactExpansion) {
  Mismatches halves[2];
  std::thread second([&] { halves[1] = compare_pairs(fixed_seed + 1, pairs / 2); });
  halves[0] = compare_pairs(fixed_seed, pairs - pairs / 2);
  second.join();
  EXPECT_EQ(halves[0].count + halves[1].count, 0) << halves[0].examples << halves[1].examples;
}

// The edges of the fast rounding, each through every picture shape.
TEST(NumberPicturePaths, EdgesOfTheFastRange) {
  const double edges[] = {0.0, -0.0, 0x1p-1074, 0x1p-1022, 0x1p-40, 0.5, 0.005, 0.00000005, 0.000000005,
                          9.995, 99.999999995, 0x1p53 - 1, 0x1p53, 0x1p53 + 2, 0x1p52 + 0.5,
                          static_cast<double>(0.125f), static_cast<double>(1e7f), static_cast<double>(FLT_MAX)};
  for (const std::string& picture : pictures()) {
    for (const double edge : edges) {
      for (const double value : {edge, -edge, std::nextafter(edge, 0.0), std::nextafter(edge, HUGE_VAL)}) {
        for (const std::string& text : {number_picture(value, picture), written(value, picture)})
          EXPECT_EQ(text, number_picture_exact(value, picture)) << value << " through \"" << picture << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace kovril
