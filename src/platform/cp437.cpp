#include "platform/cp437.h"

#include <algorithm>
#include <iterator>

namespace kovril {
namespace {

// Bytes 0..31 and 127..255; 32..126 are ASCII.
constexpr char32_t low[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr char32_t high[129] = {
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Characters a keyboard may send for a code page 437 glyph that Unicode also
// has under another name (the Greek letters the code page used as symbols).
struct Alias {
  char32_t ch;
  std::uint8_t byte;
};
constexpr Alias aliases[] = {
    {U'\u03B2', 225},  // beta for sharp s
    {U'\u03BC', 230},  // mu for micro sign
    {U'\u2126', 234},  // ohm sign for omega
    {U'\u2208', 238},  // element of for epsilon
};

// Box-drawing characters by shape; double lines are drawn single.
constexpr std::pair<std::uint8_t, char> acs_letters[] = {
    {179, 'x'}, {186, 'x'}, {196, 'q'}, {205, 'q'},
    {180, 'u'}, {181, 'u'}, {182, 'u'}, {185, 'u'},
    {191, 'k'}, {183, 'k'}, {184, 'k'}, {187, 'k'},
    {217, 'j'}, {188, 'j'}, {189, 'j'}, {190, 'j'},
    {192, 'm'}, {200, 'm'}, {211, 'm'}, {212, 'm'},
    {218, 'l'}, {201, 'l'}, {213, 'l'}, {214, 'l'},
    {193, 'v'}, {202, 'v'}, {207, 'v'}, {208, 'v'},
    {194, 'w'}, {203, 'w'}, {209, 'w'}, {210, 'w'},
    {195, 't'}, {198, 't'}, {199, 't'}, {204, 't'},
    {197, 'n'}, {206, 'n'}, {215, 'n'}, {216, 'n'},
    {176, 'a'}, {177, 'a'}, {178, 'a'}, {219, '0'}, {254, '0'},
    {16, '+'},  {26, '+'},  {17, ','},  {27, ','},
    {24, '-'},  {30, '-'},  {25, '.'},  {31, '.'},
    {4, '`'},   {7, '~'},   {249, '~'}, {250, '~'},
    {248, 'f'}, {241, 'g'}, {243, 'y'}, {242, 'z'}, {227, '{'}, {156, '}'},
};

std::string utf8(char32_t ch) {
  std::string out;
  const auto c = static_cast<std::uint32_t>(ch);
  auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0 | (c >> 6));
    byte(0x80 | (c & 0x3F));
  } else {
    byte(0xE0 | (c >> 12));
    byte(0x80 | ((c >> 6) & 0x3F));
    byte(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  if (byte < 32) return low[byte];
  if (byte < 127) return byte;
  return high[byte - 127];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 32 && byte < 127) continue;
    if (cp437_to_unicode(static_cast<std::uint8_t>(byte)) == ch) return static_cast<std::uint8_t>(byte);
  }
  const auto alias = std::find_if(std::begin(aliases), std::end(aliases),
                                  [ch](const Alias& a) { return a.ch == ch; });
  if (alias != std::end(aliases)) return alias->byte;
  return std::nullopt;
}

GlyphTable utf8_glyphs() {
  GlyphTable table;
  for (int byte = 0; byte < 256; ++byte) table[byte] = utf8(cp437_to_unicode(static_cast<std::uint8_t>(byte)));
  return table;
}

std::string utf8_of_cp437(std::string_view text) {
  std::string out;
  for (const char c : text) out += utf8(cp437_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

char cp437_acs_letter(std::uint8_t byte) {
  const auto found = std::find_if(std::begin(acs_letters), std::end(acs_letters),
                                  [byte](const auto& entry) { return entry.first == byte; });
  return found == std::end(acs_letters) ? 0 : found->second;
}

char cp437_ascii(std::uint8_t byte) {
  if (byte >= 32 && byte < 127) return static_cast<char>(byte);
  if (byte == 0 || byte == 255) return ' ';
  return '?';
}

}  // namespace kovril
