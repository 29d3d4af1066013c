// The plots in a real terminal emulator: the built program on a
// pseudo-terminal, its output read by libvterm. A terminal that says it has
// sixel graphics gets the plot as a sixel image, which libvterm hands over as
// a DCS string and libsixel decodes; one that does not gets braille
// characters with the texts in their cells.
//
// libvterm itself answers the device-attributes query without sixel
// support, so this emulator rewrites that answer when it stands for a sixel
// terminal. The journey routes the graphics fixtures of tests/data through
// the detention basin form, then opens the storage graph.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sixel.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/png_file.h"
#include "platform/graphics_screen.h"

#ifndef KOVRIL_PROGRAM
#error "KOVRIL_PROGRAM must name the built program"
#endif
#ifndef KOVRIL_TEST_DATA
#error "KOVRIL_TEST_DATA must name the test data folder"
#endif

namespace kovril::e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view libvterm_attributes = "\033[?1;2c";
constexpr std::string_view sixel_attributes = "\033[?62;4;22c";  // a VT340's, graphics included

class GraphicsTerminal {
 public:
  GraphicsTerminal(const fs::path& folder, bool sixel) : sixel_(sixel) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &GraphicsTerminal::on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    static const VTermParserCallbacks fallbacks = {
        .text = nullptr, .control = nullptr, .escape = nullptr, .csi = nullptr, .osc = nullptr,
        .dcs = &GraphicsTerminal::on_dcs, .resize = nullptr,
    };
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      for (int signal_number = 1; signal_number < NSIG; ++signal_number) ::signal(signal_number, SIG_DFL);
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      for (const char* name : {"LINES", "COLUMNS", "TMUX", "STY"}) unsetenv(name);
      execl(KOVRIL_PROGRAM, KOVRIL_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~GraphicsTerminal() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    vterm_free(vt_);
  }
  GraphicsTerminal(const GraphicsTerminal&) = delete;
  GraphicsTerminal& operator=(const GraphicsTerminal&) = delete;

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(master_, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
        return;
      }
    }
  }
  // A key as the emulator encodes it for the modes the program has set.
  void press(VTermKey key) { vterm_keyboard_key(vt_, key, VTERM_MOD_NONE); }
  void type(std::string_view text) {
    for (char c : text) vterm_keyboard_unichar(vt_, static_cast<unsigned char>(c), VTERM_MOD_NONE);
  }

  testing::AssertionResult wait_until(const std::function<bool()>& done, std::string_view what) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline)
        return testing::AssertionFailure() << "timed out waiting for " << what << "\n" << dump();
      pollfd readable{master_, POLLIN, 0};
      if (poll(&readable, 1, 50) > 0) read_output();
    }
    return testing::AssertionSuccess();
  }
  testing::AssertionResult wait_for_text(int row, int column, std::string_view text) {
    return wait_until([&] { return this->text(row, column, static_cast<int>(from_utf8_length(text))) == text; },
                      "\"" + std::string(text) + "\" on row " + std::to_string(row));
  }

  // The cells from (row, column) as UTF-8.
  std::string text(int row, int column, int length) const {
    std::string out;
    for (int c = column; c < column + length; ++c) out += utf8(cell(row, c).chars[0]);
    return out;
  }
  VTermScreenCell cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    if (raw.chars[0] == 0) raw.chars[0] = ' ';
    return raw;
  }
  const std::vector<std::string>& images() const { return images_; }

  std::string dump() const {
    std::string out;
    for (int row = 1; row <= 25; ++row) out += text(row, 1, 80) + "\n";
    return out;
  }

 private:
  static std::size_t from_utf8_length(std::string_view text) {
    std::size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    return characters;
  }
  static std::string utf8(std::uint32_t ch) {
    std::string out;
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      out += static_cast<char>(0xC0 | ch >> 6);
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | ch >> 12);
      out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
  }

  void read_output() {
    char buffer[65536];
    for (;;) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) return;
      take_in(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
  }

  // libvterm 0.1.4 hands its DCS fallback only the part of a string that
  // came in the last write, so a DCS string is held back until its ST has
  // come and then written whole.
  void take_in(std::string_view bytes) {
    while (!bytes.empty()) {
      if (in_dcs_) {
        dcs_ += bytes;
        bytes = {};
        const std::size_t end = dcs_.find("\033\\");
        if (end == std::string::npos) return;
        const std::string rest = dcs_.substr(end + 2);
        vterm_input_write(vt_, dcs_.data(), end + 2);
        in_dcs_ = false;
        dcs_.clear();
        take_in(rest);
        return;
      }
      const std::size_t start = bytes.find("\033P");
      vterm_input_write(vt_, bytes.data(), std::min(start, bytes.size()));
      if (start == std::string_view::npos) return;
      in_dcs_ = true;
      bytes.remove_prefix(start);
    }
  }

  static void on_output(const char* bytes, size_t length, void* self) {
    auto& terminal = *static_cast<GraphicsTerminal*>(self);
    const std::string_view answer(bytes, length);
    terminal.send(terminal.sixel_ && answer == libvterm_attributes ? sixel_attributes : answer);
  }

  // The string after ESC P: parameters, then "q" and the sixel data.
  static int on_dcs(const char* command, size_t length, void* self) {
    const std::string_view text(command, length);
    const std::size_t final_byte = text.find_first_not_of("0123456789;");
    if (final_byte != std::string_view::npos && text[final_byte] == 'q')
      static_cast<GraphicsTerminal*>(self)->images_.push_back("\033P" + std::string(text) + "\033\\");
    return 1;
  }

  bool sixel_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  std::vector<std::string> images_;
  bool in_dcs_ = false;
  std::string dcs_;
};

// A folder holding the three basin files of the journey, removed afterwards.
class JourneyFolder {
 public:
  JourneyFolder() {
    char name[] = "/tmp/kovril-graphics-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
    for (const char* file : {"graphics_inflow.txt", "graphics_storage.txt", "graphics_discharge.txt"})
      fs::copy_file(fs::path(KOVRIL_TEST_DATA) / file, path_ / file);
  }
  ~JourneyFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void edit_field(GraphicsTerminal& terminal, std::string_view text) {
  terminal.press(VTERM_KEY_ENTER);
  terminal.type(text);
  terminal.press(VTERM_KEY_ENTER);
}

// From the start to the graph menu after a routing run of the fixtures.
testing::AssertionResult route_and_open_graph_menu(GraphicsTerminal& terminal) {
  if (auto shown = terminal.wait_for_text(10, 5, "DISCLAIMER OF WARRANTY:"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = terminal.wait_for_text(10, 24, "►"); !shown) return shown;
  for (int i = 0; i < 3; ++i) terminal.press(VTERM_KEY_DOWN);
  if (auto shown = terminal.wait_for_text(13, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = terminal.wait_for_text(6, 4, "D E T E N T I O N"); !shown) return shown;
  // Each edit moves the marker on to the next field.
  for (const char* text : {"DETENTION POND A", "REPORT.TXT", "GRAPHICS_INFLOW.TXT", "GRAPHICS_STORAGE.TXT",
                           "GRAPHICS_DISCHARGE.TXT"})
    edit_field(terminal, text);
  if (auto shown = terminal.wait_for_text(12, 40, "GRAPHICS_DISCHARGE.TXT"); !shown) return shown;
  terminal.type(" ");
  if (auto shown = terminal.wait_for_text(25, 1, "  Press any key to continue..."); !shown) return shown;
  // The end line stands wherever the table stopped scrolling.
  const auto ended = [&] {
    for (int row = 6; row <= 23; ++row)
      if (terminal.text(row, 6, 17) == "END OF SIMULATION") return true;
    return false;
  };
  if (auto shown = terminal.wait_until(ended, "the end of the routing run"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = terminal.wait_for_text(13, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_DOWN);
  if (auto shown = terminal.wait_for_text(14, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  return terminal.wait_for_text(11, 28, "►   Time/Storage Graph   ");
}

// The decoded image as EGA colour numbers, each colour taken as the nearest
// of the 16 (sixel colours are percentages).
kovril::test::IndexedImage decode(const std::string& sixel) {
  std::string bytes = sixel;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  kovril::test::IndexedImage image;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                    &pixels, &width, &height, &palette, &colours, nullptr)))
    return image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* rgb = palette + 3 * pixels[i];
    int best = 0, best_distance = 1 << 30;
    for (int e = 0; e < 16; ++e) {
      const Rgb& ega = ega_palette()[static_cast<std::size_t>(e)];
      const int dr = rgb[0] - ega.red, dg = rgb[1] - ega.green, db = rgb[2] - ega.blue;
      if (dr * dr + dg * dg + db * db < best_distance) best = e, best_distance = dr * dr + dg * dg + db * db;
    }
    image.pixels.push_back(static_cast<std::uint8_t>(best));
  }
  std::free(pixels);
  std::free(palette);
  return image;
}

TEST(GraphicsEndToEnd, ASixelTerminalGetsThePlotOfTheGoldenPicture) {
  JourneyFolder folder;
  GraphicsTerminal terminal(folder.path(), true);
  ASSERT_TRUE(route_and_open_graph_menu(terminal));
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.wait_until([&] { return !terminal.images().empty(); }, "a sixel image"));
  const kovril::test::IndexedImage shown = decode(terminal.images().back());
  const kovril::test::IndexedImage golden =
      kovril::test::read_png(std::string(KOVRIL_TEST_DATA) + "/graphics_storage_ega.png");
  ASSERT_EQ(shown.width, golden.width);
  ASSERT_EQ(shown.height, golden.height);
  // Everything but the date, which is today's: row 25 from column 71.
  int differing = 0;
  for (int y = 0; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x) {
      if (y >= 24 * 14 && x >= 70 * 8) continue;
      const std::size_t at = static_cast<std::size_t>(y * golden.width + x);
      differing += shown.pixels[at] != golden.pixels[at];
    }
  EXPECT_EQ(differing, 0);
  // After the key the text screen is drawn anew, the same graph highlighted.
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.wait_for_text(25, 1, "  [ENTER]=Select ■ [↑↓]=Up/Down ■ [ESC]=Exit"));
  EXPECT_TRUE(terminal.wait_for_text(11, 28, "►   Time/Storage Graph   "));
  EXPECT_EQ(terminal.text(2, 1, 2), "┌─");
  EXPECT_EQ(terminal.text(1, 15, 12), "KOVRIL v1.01");
}

TEST(GraphicsEndToEnd, ATerminalWithoutSixelGetsBrailleAndTheTexts) {
  JourneyFolder folder;
  GraphicsTerminal terminal(folder.path(), false);
  ASSERT_TRUE(route_and_open_graph_menu(terminal));
  terminal.press(VTERM_KEY_DOWN);
  terminal.press(VTERM_KEY_DOWN);
  terminal.press(VTERM_KEY_DOWN);
  ASSERT_TRUE(terminal.wait_for_text(14, 28, "► Inflow & Outflow Graph "));
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.wait_for_text(1, 11, "I N F L O W  &  O U T F L O W   G R A P H"));
  ASSERT_TRUE(terminal.wait_for_text(25, 7, "JOB DESCRIPTION: DETENTION POND A"));
  EXPECT_EQ(terminal.text(24, 40, 7), "T I M E");
  EXPECT_EQ(terminal.text(25, 64, 7), " DATE: ");
  EXPECT_EQ(terminal.text(4, 1, 9), "     20.0");
  EXPECT_EQ(terminal.text(23, 75, 6), "    30");
  for (int row = 9; row <= 12; ++row) EXPECT_EQ(terminal.text(row, 1, 1), std::string(1, "FLOW"[row - 9])) << row;
  // Braille for the lines: the frame's top on row 2 from column 11 to 79,
  // and a picture inside it.
  int braille = 0;
  for (int row = 2; row <= 22; ++row)
    for (int column = 11; column <= 79; ++column) {
      const std::uint32_t ch = terminal.cell(row, column).chars[0];
      braille += ch > 0x2800 && ch <= 0x28FF;
    }
  EXPECT_GT(braille, 300) << terminal.dump();
  for (int column = 12; column <= 78; ++column)
    EXPECT_EQ(terminal.cell(2, column).chars[0] & 0xFF00, 0x2800u) << "row 2 column " << column;
  EXPECT_TRUE(terminal.images().empty());
  terminal.press(VTERM_KEY_ENTER);
  EXPECT_TRUE(terminal.wait_for_text(14, 28, "► Inflow & Outflow Graph "));
  EXPECT_EQ(terminal.text(1, 11, 3), "   ");
}

}  // namespace
}  // namespace kovril::e2e
