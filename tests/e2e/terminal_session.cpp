#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
// glibc 2.36 declares these without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "utf8.h"

extern char** environ;

namespace kovril::e2e {
namespace {

using Environment = std::vector<std::string>;

void set_variable(Environment& environment, const std::string& name,
                  const std::optional<std::string>& value) {
  const std::string prefix = name + "=";
  std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
  if (value) environment.push_back(prefix + *value);
}

Environment child_environment(const Launch& launch) {
  Environment environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  set_variable(environment, "TERM", launch.term);
  set_variable(environment, "LC_ALL", "C.UTF-8");
  for (const char* name : {"LINES", "COLUMNS", "TMUX", "STY"}) {
    set_variable(environment, name, std::nullopt);
  }
  for (const auto& [name, value] : launch.environment) set_variable(environment, name, value);
  return environment;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// `folder`: nullptr to stay in this process's working folder.
[[noreturn]] void exec_child(char* const argv[], char* const envp[], const char* folder) {
  // Ignored or blocked signals survive exec; the program must see the
  // dispositions a login shell would give it, whatever runs the tests.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (folder != nullptr && chdir(folder) != 0) {
    const char message[] = "e2e: cannot enter the program's folder\r\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(126);
  }
  execve(argv[0], argv, envp);
  const char message[] = "e2e: cannot start the program\r\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(127);
}

// What libvterm answers to the primary device-attributes query.
constexpr std::string_view libvterm_attributes = "\033[?1;2c";

std::runtime_error system_error(const char* what) {
  return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

TerminalSession::TerminalSession(const Launch& launch)
    : device_attributes_(launch.device_attributes), device_attributes_answer_(launch.device_attributes_answer) {
  if (launch.argv.empty()) throw std::invalid_argument("Launch.argv is empty");
  std::vector<std::string> argv = launch.argv;
  Environment environment = child_environment(launch);
  const std::vector<char*> argv_pointers = pointers_to(argv);
  const std::vector<char*> envp_pointers = pointers_to(environment);

  vt_ = vterm_new(launch.rows, launch.columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TerminalSession::on_output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &TerminalSession::on_settermprop,
      .bell = &TerminalSession::on_bell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(launch.rows);
  size.ws_col = static_cast<unsigned short>(launch.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    vterm_free(vt_);
    throw system_error("forkpty");
  }
  if (pid_ == 0) {
    exec_child(argv_pointers.data(), envp_pointers.data(), launch.folder.empty() ? nullptr : launch.folder.c_str());
  }

  // Another session started later must not inherit this master.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  pidfd_ = pidfd_open(pid_, 0);
  if (pidfd_ < 0) {
    const std::runtime_error error = system_error("pidfd_open");
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    vterm_free(vt_);
    throw error;
  }
}

TerminalSession::~TerminalSession() {
  if (!reaped()) {
    pidfd_send_signal(pidfd_, SIGKILL, nullptr, 0);
    waitpid(pid_, nullptr, 0);
  }
  close(pidfd_);
  close(master_);
  vterm_free(vt_);
}

int TerminalSession::rows() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  return rows;
}

int TerminalSession::columns() const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  return columns;
}

void TerminalSession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{master_, POLLOUT, 0};
      poll(&writable, 1, 100);
    } else if (written < 0 && errno != EINTR) {
      return;  // the program has gone; nobody reads the keys any more
    }
  }
}

void TerminalSession::press(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vt_, key, modifiers);
}

void TerminalSession::resize(int rows, int columns) {
  vterm_set_size(vt_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::signal(int signal_number) {
  if (!reaped()) pidfd_send_signal(pidfd_, signal_number, nullptr, 0);
}

bool TerminalSession::step(Clock::time_point deadline) {
  pollfd watched[2];
  nfds_t count = 0;
  int output_slot = -1;
  int end_slot = -1;
  if (!output_closed_) {
    output_slot = static_cast<int>(count);
    watched[count++] = {master_, POLLIN, 0};
  }
  if (!reaped()) {
    end_slot = static_cast<int>(count);
    watched[count++] = {pidfd_, POLLIN, 0};
  }
  if (count == 0) return false;

  // Capped, so that a condition on something other than the screen (CPU
  // time, a file) is looked at again while the program stays silent.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  const int timeout = static_cast<int>(std::clamp<long>(left.count(), 0, 50));
  if (poll(watched, count, timeout) <= 0) return true;
  if (output_slot >= 0 && watched[output_slot].revents != 0) read_output();
  if (end_slot >= 0 && watched[end_slot].revents != 0) reap();
  return true;
}

void TerminalSession::read_output() {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got > 0) {
      take_in(std::string_view(buffer, static_cast<std::size_t>(got)));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      // EIO (or 0): every holder of the slave side has closed it and all it
      // wrote has been read.
      if (got == 0 || errno != EAGAIN) output_closed_ = true;
      return;
    }
  }
}

// A DCS string is held back until its ST has come, then kept and written to
// the emulator whole: libvterm 0.1.4 hands its DCS handlers only the part of
// a string that came in one write. An ESC at the end of what came is held
// back as well, since a DCS may begin with it.
void TerminalSession::take_in(std::string_view bytes) {
  held_ += bytes;
  std::string_view rest = held_;
  for (;;) {
    if (!rest.starts_with("\033P")) {
      std::size_t start = rest.find("\033P");
      if (start == std::string_view::npos) start = rest.ends_with('\033') ? rest.size() - 1 : rest.size();
      vterm_input_write(vt_, rest.data(), start);
      rest.remove_prefix(start);
      if (!rest.starts_with("\033P")) break;
    }
    const std::size_t end = rest.find("\033\\", 2);
    if (end == std::string_view::npos) break;
    dcs_strings_.emplace_back(rest.substr(0, end + 2));
    vterm_input_write(vt_, rest.data(), end + 2);
    rest.remove_prefix(end + 2);
  }
  held_.erase(0, held_.size() - rest.size());
  if (!held_answer_.empty() && first_frame_drawn()) {
    send(held_answer_);
    held_answer_.clear();
  }
}

bool TerminalSession::first_frame_drawn() const {
  for (int row = 1; row <= rows(); ++row)
    for (int column = 1; column <= columns(); ++column)
      if (cell(row, column).ch != U' ') return true;
  return false;
}

void TerminalSession::reap() {
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
}

testing::AssertionResult TerminalSession::wait_until(const std::function<bool()>& done,
                                                     std::string_view what,
                                                     std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done()) return testing::AssertionSuccess();
    if (Clock::now() >= deadline) {
      return testing::AssertionFailure() << "timed out after " << timeout.count()
                                         << " ms waiting for " << what << "\n"
                                         << screen_dump();
    }
    if (!step(deadline)) {
      return testing::AssertionFailure()
             << "the program ended (" << describe_wait_status(*status_) << ") before " << what
             << "\n"
             << screen_dump();
    }
  }
}

testing::AssertionResult TerminalSession::wait_until(
    const std::function<testing::AssertionResult()>& check, std::chrono::milliseconds timeout) {
  testing::AssertionResult last = testing::AssertionFailure();
  const testing::AssertionResult waited = wait_until(
      [&] {
        last = check();
        return static_cast<bool>(last);
      },
      "the check below", timeout);
  if (waited) return waited;
  return testing::AssertionFailure() << last.message() << "\n" << waited.message();
}

void TerminalSession::pump_for(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline && step(deadline)) {
  }
}

std::optional<int> TerminalSession::wait_exit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!finished() && Clock::now() < deadline && step(deadline)) {
  }
  return status_;
}

std::u32string TerminalSession::row_chars(int row) const {
  std::u32string chars;
  for (int column = 1; column <= columns(); ++column) chars += cell(row, column).ch;
  return chars;
}

std::string TerminalSession::row_text(int row) const { return to_utf8(row_chars(row)); }

std::string TerminalSession::text(int row, int column, int length) const {
  std::u32string chars;
  for (int c = column; c < column + length; ++c) chars += cell(row, c).ch;
  return to_utf8(chars);
}

namespace {

int palette_index(const VTermScreen* screen, VTermColor colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return default_colour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) return colour.indexed.idx;
  // A colour given as RGB, or from the 256-colour cube, counts as a palette
  // colour when it is exactly one of the 16.
  vterm_screen_convert_color_to_rgb(screen, &colour);
  for (int index = 0; index < 16; ++index) {
    VTermColor entry;
    vterm_color_indexed(&entry, static_cast<uint8_t>(index));
    vterm_screen_convert_color_to_rgb(screen, &entry);
    if (entry.rgb.red == colour.rgb.red && entry.rgb.green == colour.rgb.green &&
        entry.rgb.blue == colour.rgb.blue) {
      return index;
    }
  }
  return other_colour;
}

}  // namespace

CellView TerminalSession::cell(int row, int column) const {
  VTermScreenCell raw{};
  CellView view;
  if (row < 1 || row > rows() || column < 1 || column > columns() ||
      vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw) == 0) {
    return view;
  }
  if (raw.chars[0] != 0) view.ch = raw.chars[0];
  view.fg = palette_index(screen_, raw.fg, true);
  view.bg = palette_index(screen_, raw.bg, false);
  view.bold = raw.attrs.bold != 0;
  view.blink = raw.attrs.blink != 0;
  view.reverse = raw.attrs.reverse != 0;
  view.underline = raw.attrs.underline != 0;
  if (view.reverse) std::swap(view.fg, view.bg);
  return view;
}

CursorView TerminalSession::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return CursorView{position.row + 1, position.col + 1, cursor_visible_, cursor_blinking_,
                    static_cast<CursorShape>(cursor_shape_)};
}

std::string TerminalSession::screen_dump() const {
  std::ostringstream out;
  std::string ruler;
  for (int column = 1; column <= columns(); ++column) ruler += static_cast<char>('0' + column % 10);
  out << "   |" << ruler << "|\n";
  for (int row = 1; row <= rows(); ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", row);
    out << number << " |" << row_text(row) << "|\n";
  }
  const CursorView at = cursor();
  out << "cursor at row " << at.row << " column " << at.column
      << (at.visible ? ", visible" : ", hidden") << "; alternate screen "
      << (alt_screen_ ? "on" : "off") << "; bells " << bells_;
  if (status_) out << "; program ended: " << describe_wait_status(*status_);
  out << "\n";
  return out.str();
}

void TerminalSession::emulate(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

termios TerminalSession::line_modes() const {
  termios modes{};
  if (tcgetattr(master_, &modes) != 0) throw system_error("tcgetattr");
  return modes;
}

int TerminalSession::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
  auto& session = *static_cast<TerminalSession*>(self);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE: session.cursor_visible_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORBLINK: session.cursor_blinking_ = value->boolean != 0; break;
    case VTERM_PROP_CURSORSHAPE:
      session.cursor_shape_ = value->number;
      ++session.cursor_shape_settings_;
      break;
    case VTERM_PROP_ALTSCREEN: session.alt_screen_ = value->boolean != 0; break;
    default: break;
  }
  return 1;  // accepted, so that the emulator keeps the mode as well
}

int TerminalSession::on_bell(void* self) {
  ++static_cast<TerminalSession*>(self)->bells_;
  return 1;
}

void TerminalSession::on_output(const char* bytes, size_t length, void* self) {
  // Answers to the program's queries (cursor position, device attributes)
  // and keys encoded by press() travel back like typed input.
  auto& session = *static_cast<TerminalSession*>(self);
  const std::string_view answer(bytes, length);
  if (answer != libvterm_attributes) return session.send(answer);
  const std::string_view attributes = session.device_attributes_.empty() ? answer : session.device_attributes_;
  switch (session.device_attributes_answer_) {
    case Launch::Answer::AtOnce: session.send(attributes); break;
    case Launch::Answer::AfterFirstFrame: session.held_answer_ = attributes; break;
    case Launch::Answer::Never: break;
  }
}

std::string describe_wait_status(int status) {
  char text[64];
  if (WIFEXITED(status)) {
    std::snprintf(text, sizeof text, "exit status %d", WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    const char* name = sigabbrev_np(WTERMSIG(status));
    std::snprintf(text, sizeof text, "killed by SIG%s%s", name != nullptr ? name : "?",
                  WCOREDUMP(status) ? ", core dumped" : "");
  } else {
    std::snprintf(text, sizeof text, "wait status %#x", static_cast<unsigned>(status));
  }
  return text;
}

long cpu_ticks(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks; fields are counted
  // from the state letter after it, which is field 3, so utime (14) and
  // stime (15) come 11 and 12 fields later.
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  long utime = -1;
  long stime = -1;
  for (int index = 0; index <= 12 && fields >> field; ++index) {
    if (index == 11) utime = std::stol(field);
    if (index == 12) stime = std::stol(field);
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}

}  // namespace kovril::e2e
