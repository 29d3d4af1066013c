#include "ui/frame.h"

#include <initializer_list>

namespace kovril {

namespace {

constexpr int first_work_row = 3;
constexpr int last_work_row = 23;

struct KeyName {
  int column;
  std::string_view text;
};

// A bar is drawn in three layers: the text in black on brown, the separators
// in dark grey and the key names inside the brackets in white.
void draw_key_bar(Console& console, std::string_view bar_text, std::initializer_list<int> separators,
                  std::initializer_list<KeyName> names) {
  write_at(console, 25, 1, std::string(80, ' '), colour::black, colour::brown);
  write_at(console, 25, 1, bar_text, colour::black, colour::brown);
  for (int column : separators)
    write_at(console, 25, column, std::string(1, glyph::square), colour::dark_grey, colour::brown);
  for (const KeyName& name : names) write_at(console, 25, name.column, name.text, colour::white, colour::brown);
}

constexpr char arrows[] = {glyph::up_arrow, glyph::down_arrow, '\0'};

}  // namespace

void write_at(Console& console, int row, int column, std::string_view text, int fg, int bg) {
  console.color(fg, bg);
  console.locate(row, column);
  console.print(text);
}

void draw_frame(Console& console) {
  console.color(colour::light_grey, colour::black);
  console.clear();
  console.locate(2, 1);
  console.print(std::string(1, glyph::top_left) + repeat(0xC4, 78) + glyph::top_right);
  for (int row = first_work_row; row <= last_work_row; ++row) {
    console.locate(row, 1);
    console.print(std::string(1, glyph::vertical) + std::string(78, ' ') + glyph::vertical);
  }
  console.locate(24, 1);
  console.print(std::string(1, glyph::bottom_left) + repeat(0xC4, 78) + glyph::bottom_right);

  write_at(console, 1, 1, std::string(80, ' '), colour::brown, colour::brown);
  write_at(console, 1, 15, "KOVRIL v1.01", colour::white, colour::brown);
  write_at(console, 1, 30, "Detention Analysis", colour::white, colour::brown);
  write_at(console, 1, 51, "Stormwater Basin Design", colour::white, colour::brown);
  for (int column : {28, 49})
    write_at(console, 1, column, std::string(1, glyph::square), colour::dark_grey, colour::brown);
}

void clear_work_area(Console& console) {
  console.color(colour::light_grey, colour::black);
  console.set_scroll_region(first_work_row, last_work_row);
  for (int row = first_work_row; row <= last_work_row; ++row) {
    console.locate(row, 2);
    console.print(std::string(78, ' '));
  }
}

void draw_form_key_bar(Context& ctx) {
  ctx.arm(ErrorTrap::General);
  draw_key_bar(ctx.console(), "  [     ]=Accept/Compute   [     ]=Edit   [  ]=Up/Down   [   ]=Exit", {26, 41, 56},
               {{4, "SPACE"}, {29, "ENTER"}, {44, arrows}, {59, "ESC"}});
}

void draw_menu_key_bar(Console& console) {
  draw_key_bar(console, "  [     ]=Select   [  ]=Up/Down   [   ]=Exit   [ ]=Save Input   [ ]=Load Input",
               {18, 33, 46, 63}, {{4, "ENTER"}, {21, arrows}, {36, "ESC"}, {49, "S"}, {66, "L"}});
}

void draw_graph_menu_key_bar(Console& console) {
  draw_key_bar(console, "  [     ]=Select   [  ]=Up/Down   [   ]=Exit", {18, 33},
               {{4, "ENTER"}, {21, arrows}, {36, "ESC"}});
}

void press_any_key(Console& console, Keyboard& keyboard) {
  console.reset_scroll_region();
  write_at(console, 25, 1, std::string(80, ' '), colour::black, colour::brown);
  write_at(console, 25, 1, "  Press any key to continue...", colour::black, colour::brown);
  keyboard.read_key();
}

void show_processing_line(Context& ctx) {
  Console& console = ctx.console();
  write_at(console, 25, 1, std::string(80, ' '), colour::black_blinking, colour::brown);
  write_at(console, 25, 1, "  ** P R O C E S S I N G **", colour::black_blinking, colour::brown);
  ctx.platform.display.present();
}

void draw_message_box(Console& console, int top_row, int bottom_row, int fg, int bg) {
  console.color(fg, bg);
  const std::string line(1, glyph::horizontal);
  for (int i = 0; i <= 37; ++i) {
    console.locate(top_row, 40 - i);
    console.print(line);
    console.locate(top_row, 41 + i);
    console.print(line);
  }
  console.locate(top_row, 2);
  console.print(std::string(1, glyph::top_left));
  console.locate(top_row, 79);
  console.print(std::string(1, glyph::top_right));
  for (int row = top_row + 1; row < bottom_row; ++row) {
    console.locate(row, 2);
    console.print(std::string(1, glyph::vertical) + std::string(76, ' ') + glyph::vertical);
  }
  console.locate(bottom_row, 2);
  console.print(std::string(1, glyph::bottom_left));
  console.locate(bottom_row, 79);
  console.print(std::string(1, glyph::bottom_right));
  for (int i = 37; i >= 0; --i) {
    console.locate(bottom_row, 40 - i);
    console.print(line);
    console.locate(bottom_row, 41 + i);
    console.print(line);
  }
}

}  // namespace kovril
