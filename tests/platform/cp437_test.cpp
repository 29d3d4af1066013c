#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace kovril {
namespace {

TEST(Cp437, KnownCharacters) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},         {1, U'\u263A'},   {16, U'\u25BA'},  {24, U'\u2191'},  {25, U'\u2193'},
      {31, U'\u25BC'},   {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'},
      {156, U'\u00A3'},  {179, U'\u2502'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'},
      {205, U'\u2550'},  {217, U'\u2518'}, {218, U'\u250C'}, {224, U'\u03B1'}, {225, U'\u00DF'},
      {248, U'\u00B0'},  {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << "byte " << int(c.byte);
    EXPECT_EQ(unicode_to_cp437(c.unicode), c.byte == 0 ? 32 : c.byte) << "byte " << int(c.byte);
  }
}

TEST(Cp437, EveryByteComesBackFromItsUnicodeTwin) {
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t twin = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(unicode_to_cp437(twin), byte) << "byte " << byte << " U+" << std::hex << unsigned(twin);
  }
}

TEST(Cp437, TypedCharacters) {
  struct Case {
    char32_t typed;
    std::optional<std::uint8_t> byte;
  };
  const Case cases[] = {
      {U'a', 'a'},     {U'\t', 9},      {U'\u00E9', 130}, {U'\u00F1', 164}, {U'\u00B2', 253},
      {U'\u03B2', 225}, {U'\u03BC', 230}, {U'\u20AC', std::nullopt},  // euro sign
      {U'\u00C0', std::nullopt},  // A grave: not in the code page
      {U'\u4E2D', std::nullopt},  {U'\U0001F600', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(unicode_to_cp437(c.typed), c.byte) << "U+" << std::hex << unsigned(c.typed);
}

TEST(Cp437, Utf8Glyphs) {
  const GlyphTable glyphs = utf8_glyphs();
  EXPECT_EQ(glyphs[65], "A");
  EXPECT_EQ(glyphs[0], " ");
  EXPECT_EQ(glyphs[130], "\xC3\xA9");       // é
  EXPECT_EQ(glyphs[179], "\xE2\x94\x82");   // │
  EXPECT_EQ(glyphs[254], "\xE2\x96\xA0");   // ■
  EXPECT_EQ(glyphs[255], "\xC2\xA0");
}

TEST(Cp437, LineDrawingWithoutUnicode) {
  struct Case {
    std::uint8_t byte;
    char letter;  // 0: none
    char ascii;
  };
  const Case cases[] = {
      {179, 'x', '?'}, {186, 'x', '?'}, {196, 'q', '?'}, {205, 'q', '?'}, {218, 'l', '?'},
      {191, 'k', '?'}, {192, 'm', '?'}, {217, 'j', '?'}, {197, 'n', '?'}, {16, '+', '?'},
      {24, '-', '?'},  {25, '.', '?'},  {254, '0', '?'}, {65, 0, 'A'},   {130, 0, '?'},
      {0, 0, ' '},     {1, 0, '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_acs_letter(c.byte), c.letter) << "byte " << int(c.byte);
    EXPECT_EQ(cp437_ascii(c.byte), c.ascii) << "byte " << int(c.byte);
  }
}

TEST(Cp437, EveryBoxCharacterHasALineDrawingTwin) {
  for (int byte = 179; byte <= 218; ++byte)
    EXPECT_NE(cp437_acs_letter(static_cast<std::uint8_t>(byte)), 0) << "byte " << byte;
}

}  // namespace
}  // namespace kovril
