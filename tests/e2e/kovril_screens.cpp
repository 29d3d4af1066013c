/*
 * Builds the rows and colour pictures that the end-to-end tests expect of the opening screen and
 * the main menu, and checks a terminal session against them. Rows are put together from the inside
 * out: a text is indented, closed in by the frame's sides, set into a 21-row work area and wrapped
 * in the top and bottom borders, with the key line added last. The finished list starts at screen
 * row 2, as row 1 is checked apart by its title text. Widths are counted in characters, since the
 * frame and marker characters take several bytes in UTF-8.
 */
#include "kovril_screens.h"

#include <array>

#include "keys.h"
#include "utf8.h"

#ifndef KOVRIL_PROGRAM
#error "KOVRIL_PROGRAM must name the built program"
#endif

namespace kovril::e2e {
namespace {

// Each text is 31 characters wide with its blanks, and shows_menu counts on that: its colour
// picture has one letter for the marker and 31 for the item.
constexpr std::array<std::string_view, 6> menu_items = {
    "   Runoff Coefficients/Areas   ", "  Time of Concentration/Flows  ",
    " Inflow Hydrograph Input/Files ", " Detention Basin Files/Options ",
    "       Graphic Displays        ", "   Print Report Output File    ",
};

constexpr int first_item_row = 10;
constexpr int item_column = 25;  // the highlight marker stands one column before

// A work-area row, rows 3 to 23: `inner` from column 2, blank-filled to
// column 79, between the two sides of the frame.
std::string framed(std::string_view inner = "") {
  // Counted in characters, so a three-byte marker takes one column. The inner text must not exceed
  // 78 characters, or the unsigned subtraction below wraps round.
  const std::size_t width = from_utf8(inner).size();
  return "│" + std::string(inner) + std::string(78 - width, ' ') + "│";
}

std::string indent(int column, std::string_view text) {
  // Framed text begins at column 2, so column 5 needs three blanks in front; the column must be at
  // least 2.
  return std::string(static_cast<std::size_t>(column - 2), ' ') + std::string(text);
}

// Rows 2 to 24 with the work area given by `work` (row 3 first).
std::vector<std::string> frame_around(const std::vector<std::string>& work) {
  std::vector<std::string> rows = {"┌" + repeat("─", 78) + "┐"};
  rows.insert(rows.end(), work.begin(), work.end());
  rows.push_back("└" + repeat("─", 78) + "┘");
  return rows;
}

testing::AssertionResult shows_title(const TerminalSession& screen) {
  return text_at(screen, 1, 15, "KOVRIL v1.01");
}

}  // namespace

Launch kovril(int rows, int columns, std::string term) {
  Launch launch;
  launch.argv = {KOVRIL_PROGRAM};
  launch.rows = rows;
  launch.columns = columns;
  launch.term = std::move(term);
  return launch;
}

const std::vector<Style>& legend() {
  static const std::vector<Style> styles = {
      {'l', 7, 0}, {'w', 15, 0}, {'c', 15, 3}, {'k', 0, 6},
      {'y', 15, 6}, {'g', 8, 6}, {'b', any_colour, 6},
  };
  return styles;
}

std::string_view title_bar_picture() {
  return "bbbbbbbbbbbbbbyyyyyyyyyyyybgbbbbbbbbbbbbbbbbbbbbgbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";
}

std::string_view menu_key_bar_picture() {
  return "kkkyyyyykkkkkkkkkgkkyykkkkkkkkkkgkkyyykkkkkkkgkkykkkkkkkkkkkkkgkkykkkkkkkkkkkkkk";
}

std::vector<std::string> disclaimer_rows() {
  std::vector<std::string> work(21, framed());
  const auto put = [&](int row, std::string_view text) {
    // Work row 3 has index 0, so the heading on row 10 goes to index 7.
    work[static_cast<std::size_t>(row - 3)] = framed(indent(5, text));
  };
  put(10, "DISCLAIMER OF WARRANTY:");
  put(12, "THIS SOFTWARE AND MANUAL ARE PROVIDED  \"AS  IS\" WITHOUT WARRANTY OF ANY");
  put(13, "KIND, EITHER EXPRESSED OR IMPLIED, INCLUDING, BUT NOT  LIMITED  TO, THE");
  put(14, "IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS OF PURPOSE.  THE USER");
  put(15, "OF THIS SOFTWARE AND MANUAL ASSUMES ALL RISKS.");
  std::vector<std::string> rows = frame_around(work);
  rows.push_back("  Press any key to continue...");
  return rows;
}

std::vector<std::string> menu_rows(int highlighted) {
  std::vector<std::string> work(21, framed());
  for (int item = 1; item <= 6; ++item) {
    const std::string marker = item == highlighted ? "►" : " ";
    // Column 24 takes the marker or a blank, so the item text starts at column 25 either way. A
    // number outside 1 to 6 gives a menu without a marker.
    work[static_cast<std::size_t>(first_item_row + item - 1 - 3)] =
        framed(indent(item_column - 1, marker + std::string(menu_items[item - 1])));
  }
  std::vector<std::string> rows = frame_around(work);
  rows.push_back(
      "  [ENTER]=Select ■ [↑↓]=Up/Down ■ [ESC]=Exit ■ [S]=Save Input ■ [L]=Load Input");
  return rows;
}

testing::AssertionResult shows_disclaimer(const TerminalSession& screen) {
  testing::AssertionResult title = shows_title(screen);
  if (!title) return title;
  return rows_read(screen, 2, disclaimer_rows());
}

testing::AssertionResult shows_menu(const TerminalSession& screen, int highlighted,
                                    Palette palette) {
  testing::AssertionResult title = shows_title(screen);
  if (!title) return title;
  testing::AssertionResult rows = rows_read(screen, 2, menu_rows(highlighted));
  if (!rows) return rows;
  for (int item = 1; item <= 6; ++item) {
    // The marker is white on black and its item white on cyan; in the other rows the blank marker
    // cell has only its background checked.
    const std::string picture = item == highlighted ? "w" + repeat("c", 31) : repeat("l", 32);
    testing::AssertionResult colours = row_styles(screen, first_item_row + item - 1,
                                                  item_column - 1, picture, legend(), palette);
    if (!colours) return colours << "(item " << item << ", highlight on " << highlighted << ")";
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult open_menu(TerminalSession& terminal, Palette palette) {
  testing::AssertionResult disclaimer =
      terminal.wait_until([&] { return shows_disclaimer(terminal); });
  if (!disclaimer) return disclaimer;
  terminal.send(key::enter);
  return terminal.wait_until([&] { return shows_menu(terminal, 1, palette); });
}

}  // namespace kovril::e2e
