#pragma once
// The platform's test doubles wired together, and readable screen dumps.

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/doubles.h"
#include "platform/platform.h"

namespace kovril::test {

inline constexpr Key up = Key::extended(keys::up);
inline constexpr Key down = Key::extended(keys::down);
inline constexpr Key left = Key::extended(keys::left);
inline constexpr Key right = Key::extended(keys::right);
inline constexpr Key home = Key::extended(keys::home);
inline constexpr Key end = Key::extended(keys::end);
inline constexpr Key ins = Key::extended(keys::insert);
inline constexpr Key del = Key::extended(keys::del);
inline constexpr Key enter = Key::character(keys::enter);
inline constexpr Key esc = Key::character(keys::escape);
inline constexpr Key space = Key::character(keys::space);
inline constexpr Key backspace = Key::character(keys::backspace);
inline constexpr Key tab = Key::character(keys::tab);

// Scripted keys that also keep a copy of the screen as it stood at each wait,
// so a test can look at every screen the user saw.
class SnapshotKeyboard final : public Keyboard {
 public:
  explicit SnapshotKeyboard(const Console& console) : console_(console) {}
  void push(Key key) { keys_.push(key); }
  void type(std::string_view text) { keys_.type(text); }
  std::size_t remaining() const { return keys_.remaining(); }
  Key read_key() override {
    screens.push_back(console_);
    if (graphics_ != nullptr) graphics_screens.push_back(*graphics_);
    return keys_.read_key();
  }
  std::vector<Console> screens;  // screens[i]: the screen before key i

  // Also keeps the graphics screen at each wait, from now on.
  void watch(const GraphicsScreen& graphics) { graphics_ = &graphics; }
  std::vector<GraphicsScreen> graphics_screens;  // graphics_screens[i]: before key i of those watched

 private:
  const Console& console_;
  const GraphicsScreen* graphics_ = nullptr;
  ScriptedKeyboard keys_;
};

// What the clocks of the doubles show: "12-21-2026" and "14:05:09" in a report.
inline constexpr DateTime test_time{2026, 12, 21, 14, 5, 9};

// A clock that keeps the screen as it stood each time it is asked for the
// time. A report page header asks for it: the one moment a table can be seen
// while a computation runs.
class ScreenClock final : public Clock {
 public:
  explicit ScreenClock(const Console& console) : console_(console) {}
  DateTime now() override {
    screens.push_back(console_);
    return test_time;
  }
  std::vector<Console> screens;

 private:
  const Console& console_;
};

struct FakePlatform {
  Console console;
  SnapshotKeyboard keyboard{console};
  RecordingSpeaker speaker;
  FixedClock clock{test_time};
  GraphicsScreen graphics;
  CountingDisplay display;
  RecordingPrinter printer;
  Platform platform{console, graphics, keyboard, speaker, display, printer, clock};

  void press(std::initializer_list<Key> keys) {
    for (Key k : keys) keyboard.push(k);
  }
  void type(std::string_view text) { keyboard.type(text); }

  // The same doubles with another clock or printer in place of their own.
  Platform with(Clock& other) { return {console, graphics, keyboard, speaker, display, printer, other}; }
  Platform with(Printer& other) { return {console, graphics, keyboard, speaker, display, other, clock}; }
};

// `text` filled with blanks to `width`, as an edit leaves its field; a longer
// text stays whole.
std::string padded(std::string text, std::size_t width = 40);
// `text` with blanks before it up to `width`, as a table's number cell holds it.
std::string right_aligned(std::string_view text, std::size_t width);
// `length` characters of a row from `column`, as code page 437 bytes.
std::string text_at(const Console& console, int row, int column, int length);
// The whole screen as 25 numbered lines of UTF-8, for failure messages.
std::string dump(const Console& console);
// True when every cell of the run has these colours.
bool colours_are(const Console& console, int row, int column, int length, int fg, int bg);
// True when both screens hold the same characters in the same colours, on
// the one row or on the whole screen.
bool same_row(const Console& a, const Console& b, int row);
bool same_cells(const Console& a, const Console& b);

}  // namespace kovril::test
