/*
 * Compares what the emulated terminal shows, and the line modes a program leaves behind, with what
 * a test expects, and answers with gtest results that carry the details of a failure. Text is
 * compared by character or whole string and colours cell by cell, the expected DOS numbers being
 * turned into ANSI ones first. The row checks gather their mismatches and end the message with a
 * dump of the screen. Nothing here waits, so a caller that expects the screen to change has to
 * repeat the check.
 */
#include "screen_checks.h"

#include <algorithm>
#include <string>

#include "utf8.h"

namespace kovril::e2e {
namespace {

// The numbers are ANSI while the expected ones in the same message are DOS: a correct brown
// background reads 3 here and 6 there.
std::string describe(const CellView& cell) {
  std::string text = "'" + to_utf8(std::u32string(1, cell.ch)) + "' fg ";
  text += cell.fg == default_colour ? "default" : std::to_string(cell.fg);
  text += " bg ";
  text += cell.bg == default_colour ? "default" : std::to_string(cell.bg);
  if (cell.bold) text += " bold";
  if (cell.blink) text += " blink";
  return text + " (ANSI)";
}

bool foreground_matches(const CellView& cell, int dos, Palette palette) {
  // This goes first, since any_colour is -1 and would otherwise count as a dark colour and fail on
  // a bold cell.
  if (dos == any_colour) return true;
  const int ansi = ansi_of_dos(dos);
  if (dos < 8 && cell.bold) return false;
  if (cell.fg == ansi) return true;
  if (palette == Palette::Sixteen) return false;
  // White, DOS 15, is also ANSI 15, so on eight colours a bold cell in ANSI 7 passes as well.
  if (dos >= 8 && cell.bold && cell.fg == ansi - 8) return true;
  return dos == 7 && cell.fg == default_colour;
}

bool background_matches(const CellView& cell, int dos, Palette palette) {
  if (cell.bg == ansi_of_dos(dos)) return true;
  // The default background stands for black only on eight colours; with sixteen the cell must
  // carry ANSI 0 itself.
  return palette == Palette::Eight && dos == 0 && cell.bg == default_colour;
}

std::u32string padded(std::string_view expected, int width) {
  std::u32string chars = from_utf8(expected);
  // Only lengthens: a text wider than the screen keeps its surplus, so the comparison still sees
  // it.
  if (static_cast<int>(chars.size()) < width) chars.resize(static_cast<std::size_t>(width), U' ');
  return chars;
}

}  // namespace

testing::AssertionResult row_styles(const TerminalSession& screen, int row, int column,
                                    std::string_view picture, const std::vector<Style>& legend,
                                    Palette palette) {
  // The last cell is column + size - 1, so 80 letters from column 1 just fit a screen of 80
  // columns.
  if (column + static_cast<int>(picture.size()) - 1 > screen.columns()) {
    return testing::AssertionFailure() << "the picture runs past the end of row " << row;
  }
  std::string wrong;
  int wrong_count = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == ' ') continue;
    const auto style = std::find_if(legend.begin(), legend.end(),
                                    [&](const Style& s) { return s.letter == picture[i]; });
    if (style == legend.end()) {
      return testing::AssertionFailure() << "letter '" << picture[i] << "' is not in the legend";
    }
    const int at = column + static_cast<int>(i);
    const CellView cell = screen.cell(row, at);
    const bool fg_ok = cell.ch == U' ' || foreground_matches(cell, style->fg, palette);
    if (fg_ok && background_matches(cell, style->bg, palette)) continue;
    // Only the first eight cells are listed, but the count goes on to the end of the picture.
    if (++wrong_count <= 8) {
      wrong += "  column " + std::to_string(at) + ": " + describe(cell) + ", expected '" +
               picture[i] + "' fg " + std::to_string(style->fg) + " bg " +
               std::to_string(style->bg) + " (DOS)\n";
    }
  }
  if (wrong_count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row " << row << ": " << wrong_count
                                     << " cells in the wrong colours from column " << column
                                     << " (picture \"" << picture << "\"):\n"
                                     << wrong << screen.screen_dump();
}

testing::AssertionResult row_reads(const TerminalSession& screen, int row,
                                   std::string_view expected) {
  return rows_read(screen, row, {std::string(expected)});
}

testing::AssertionResult rows_read(const TerminalSession& screen, int first,
                                   const std::vector<std::string>& expected) {
  std::string wrong;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int row = first + static_cast<int>(i);
    const std::u32string want = padded(expected[i], screen.columns());
    if (screen.row_chars(row) == want) continue;
    wrong += "row " + std::to_string(row) + "\n  expected |" + to_utf8(want) + "|\n  actual   |" +
             screen.row_text(row) + "|\n";
  }
  if (wrong.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << screen.screen_dump();
}

testing::AssertionResult text_at(const TerminalSession& screen, int row, int column,
                                 std::string_view expected) {
  // The length is in characters, not bytes: "■" has three bytes but asks for one cell.
  const int length = static_cast<int>(from_utf8(expected).size());
  const std::string actual = screen.text(row, column, length);
  if (actual == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "row " << row << " column " << column << ": expected \""
                                     << expected << "\", found \"" << actual << "\"\n"
                                     << screen.screen_dump();
}

testing::AssertionResult line_is_sane(const termios& modes) {
  struct Flag {
    tcflag_t termios::*field;
    tcflag_t bit;
    const char* name;
  };
  static constexpr Flag wanted[] = {
      {&termios::c_lflag, ICANON, "ICANON"}, {&termios::c_lflag, ECHO, "ECHO"},
      {&termios::c_lflag, ISIG, "ISIG"},     {&termios::c_iflag, ICRNL, "ICRNL"},
      {&termios::c_oflag, OPOST, "OPOST"},   {&termios::c_oflag, ONLCR, "ONLCR"},
  };
  std::string missing;
  for (const Flag& flag : wanted) {
    // Each entry names the flag word that holds its bit, so one loop covers three words. Only a
    // cleared bit counts; other flags are ignored.
    if ((modes.*flag.field & flag.bit) == 0) missing += std::string(" ") + flag.name;
  }
  if (missing.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the line was left without" << missing;
}

std::string repeat(std::string_view text, int count) {
  std::string out;
  // Appends whole strings because a border character such as "─" takes several bytes and does not
  // fit a char. A count of zero or less gives an empty string.
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

}  // namespace kovril::e2e
