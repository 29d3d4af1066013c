#pragma once
// A program on a pseudo-terminal, its output kept in a libvterm emulator, so
// that a test reads the screen as a person at an xterm would see it. Rows and
// columns count from 1. Nothing here sleeps for a fixed time except
// pump_for: every wait reads the program's output until a condition holds or
// a deadline passes.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <vterm.h>

namespace kovril::e2e {

using namespace std::chrono_literals;

// Generous, so that a loaded two-core machine still passes.
inline constexpr std::chrono::milliseconds default_timeout = 10s;

struct Launch {
  std::vector<std::string> argv;  // argv[0] is the path of the program
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  // Applied last over this process's environment: a value sets the
  // variable, nullopt removes it. Before that, TERM is set from `term`,
  // LC_ALL is C.UTF-8, and LINES, COLUMNS, TMUX and STY are removed, since
  // each would change what a curses program draws.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // The program's working folder; empty: this process's.
  std::string folder;
  // The terminal's answer to the primary device-attributes query (CSI c) in
  // place of libvterm's own, "\033[?1;2c", which announces no graphics; empty
  // keeps libvterm's.
  std::string device_attributes;
  // When that answer is sent: at once, only once the program has written a
  // character on the screen (its first frame), or never.
  enum class Answer { AtOnce, AfterFirstFrame, Never };
  Answer device_attributes_answer = Answer::AtOnce;
};

// Colours as ANSI palette indices 0..15, or one of these two.
inline constexpr int default_colour = -1;  // the terminal's own fg or bg
inline constexpr int other_colour = -2;    // outside the 16-colour palette

struct CellView {
  char32_t ch = U' ';  // a cell never written holds a blank
  int fg = default_colour;  // as shown, so reverse video is already applied
  int bg = default_colour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

enum class CursorShape { Block = VTERM_PROP_CURSORSHAPE_BLOCK,
                         Underline = VTERM_PROP_CURSORSHAPE_UNDERLINE,
                         Bar = VTERM_PROP_CURSORSHAPE_BAR_LEFT };

struct CursorView {
  int row = 1;
  int column = 1;
  bool visible = true;
  bool blinking = true;
  CursorShape shape = CursorShape::Block;
};

class TerminalSession {
 public:
  explicit TerminalSession(const Launch& launch);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  pid_t pid() const { return pid_; }
  int rows() const;
  int columns() const;

  // Typing: bytes as they are, or a key encoded by the emulator for the
  // modes the program has set (application cursor keys, for one).
  void send(std::string_view bytes);
  void press(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  // Resizes the emulator and the pseudo-terminal; the kernel then sends
  // SIGWINCH to the program.
  void resize(int rows, int columns);
  // Does nothing once the program has been reaped.
  void signal(int signal_number);

  // Reads output until `done` holds. On failure the message names `what`
  // and shows the screen. Gives up early when the program has ended and
  // all its output has been read, since the screen can no longer change.
  testing::AssertionResult wait_until(const std::function<bool()>& done, std::string_view what,
                                      std::chrono::milliseconds timeout = default_timeout);
  // The same with a check that explains itself; its last message is shown.
  testing::AssertionResult wait_until(const std::function<testing::AssertionResult()>& check,
                                      std::chrono::milliseconds timeout = default_timeout);
  // The one fixed wait, for tests that watch the program doing nothing;
  // output is read meanwhile.
  void pump_for(std::chrono::milliseconds duration);
  // Reads output until the program has ended and its last byte has arrived;
  // the wait status (see describe_wait_status), nullopt on timeout.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_timeout);
  bool reaped() const { return status_.has_value(); }

  // The screen as it stands after the output read so far.
  std::u32string row_chars(int row) const;  // one code point per column
  std::string row_text(int row) const;      // the same as UTF-8
  std::string text(int row, int column, int length) const;
  CellView cell(int row, int column) const;
  CursorView cursor() const;
  bool alt_screen() const { return alt_screen_; }
  int bell_count() const { return bells_; }
  // How often the program has set the cursor shape (DECSCUSR), changed or not.
  int cursor_shape_settings() const { return cursor_shape_settings_; }
  // Every DCS string the program has sent, whole, from its ESC P to its ST.
  const std::vector<std::string>& dcs_strings() const { return dcs_strings_; }
  // Every row between bars, with the cursor, for failure messages.
  std::string screen_dump() const;

  // Bytes that reach the emulator from elsewhere, as a shell's prompt would
  // after the program has ended.
  void emulate(std::string_view bytes);

  // The modes of the terminal line. Under Linux tcgetattr on the master
  // reports the slave's settings, also after the program has closed it.
  termios line_modes() const;

 private:
  static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
  static int on_bell(void* self);
  static void on_output(const char* bytes, size_t length, void* self);

  using Clock = std::chrono::steady_clock;
  // Waits at most until `deadline` for output or the program's end and
  // takes in whatever came; false when there is nothing left to wait for.
  bool step(Clock::time_point deadline);
  void read_output();
  void take_in(std::string_view bytes);
  bool first_frame_drawn() const;
  void reap();
  bool finished() const { return output_closed_ && reaped(); }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool output_closed_ = false;

  bool cursor_visible_ = true;
  bool cursor_blinking_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool alt_screen_ = false;
  int bells_ = 0;
  int cursor_shape_settings_ = 0;

  std::string device_attributes_;
  Launch::Answer device_attributes_answer_;
  std::string held_answer_;  // the device attributes, until the first frame
  std::vector<std::string> dcs_strings_;
  std::string held_;  // output not yet handed to the emulator
};

std::string describe_wait_status(int status);

// utime + stime of a running (or not yet reaped) process, in clock ticks.
long cpu_ticks(pid_t pid);

}  // namespace kovril::e2e
