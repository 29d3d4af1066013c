#pragma once
// The decimal digits of a whole number, written from the last one up, two
// at a time: for the number texts that a table writes thousands of.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kovril {

// The digits of `n` ("0" for 0) written to end just before `end`; returns
// where they begin. Room for 20 digits covers every n. (Unsigned: 32 bits
// divide faster where the number fits them.)
template <typename Unsigned>
char* write_digits_before(char* end, Unsigned n) {
  static_assert(std::is_unsigned_v<Unsigned>);
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (n >= 100) {
    const auto pair = static_cast<std::size_t>(n % 100);
    n /= 100;
    end -= 2;
    std::memcpy(end, pairs + 2 * pair, 2);
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, pairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

}  // namespace kovril
