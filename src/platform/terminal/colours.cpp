#include "platform/terminal/colours.h"

namespace kovril {
namespace {

constexpr int ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int backgrounds = 8;

int ansi(int dos) { return (dos & 8) | ansi_of_dos[dos & 7]; }

int foregrounds(Palette palette) { return palette == Palette::Sixteen ? 16 : 8; }

// Pair numbers are the (foreground, background) index turned so that light
// grey on black, index 7 * 8 + 0, lands on pair 0.
constexpr int default_index = 7 * backgrounds;

struct Resolved {
  int foreground;  // ANSI, 0..15 with Sixteen, 0..7 otherwise
  int background;  // ANSI 0..7
  bool bold;
  bool blink;
};

Resolved resolve(int foreground, int background, Palette palette) {
  const bool blink = foreground >= 16;
  const int dos_fg = foreground & 15;
  const bool bright = dos_fg >= 8;
  const int fg = palette == Palette::Sixteen ? ansi(dos_fg) : ansi_of_dos[dos_fg & 7];
  return Resolved{fg, ansi_of_dos[background & 7], bright && palette != Palette::Sixteen, blink};
}

}  // namespace

Palette choose_palette(bool has_colours, int colours, int pairs) {
  if (!has_colours) return Palette::Mono;
  if (colours >= 16 && pairs >= 16 * backgrounds) return Palette::Sixteen;
  if (colours >= 8 && pairs >= 8 * backgrounds) return Palette::Eight;
  return Palette::Mono;
}

int pair_count(Palette palette) { return palette == Palette::Mono ? 1 : foregrounds(palette) * backgrounds; }

PairColours pair_colours(int pair, Palette palette) {
  if (palette == Palette::Mono) return PairColours{7, 0};
  const int index = (pair + default_index) % pair_count(palette);
  return PairColours{index / backgrounds, index % backgrounds};
}

TextLook text_look(int foreground, int background, Palette palette) {
  const Resolved r = resolve(foreground, background, palette);
  if (palette == Palette::Mono) return TextLook{0, r.bold, r.blink, (background & 7) != 0};
  const int count = pair_count(palette);
  const int pair = (r.foreground * backgrounds + r.background - default_index + count) % count;
  return TextLook{pair, r.bold, r.blink, false};
}

std::string sgr(int foreground, int background, Palette palette) {
  const Resolved r = resolve(foreground, background, palette);
  std::string out = "\033[0";
  auto add = [&out](int n) { out += ';' + std::to_string(n); };
  if (r.bold) add(1);
  if (r.blink) add(5);
  if (palette == Palette::Mono) {
    if ((background & 7) != 0) add(7);
  } else {
    add(r.foreground < 8 ? 30 + r.foreground : 90 + r.foreground - 8);
    add(40 + r.background);
  }
  return out + 'm';
}

}  // namespace kovril
