// The plots in a real terminal emulator: the built program on a
// pseudo-terminal, its output read by libvterm. A terminal that says it has
// sixel graphics gets the plot as a sixel image, which the emulator hands
// over as a DCS string and libsixel decodes; one that does not gets braille
// characters with the texts in their cells.
//
// libvterm itself answers the device-attributes query without sixel
// support, so the session stands for a sixel terminal by answering in its
// place. The journey routes the graphics fixtures of tests/data through the
// detention basin form, then opens the storage graph.

#include <sixel.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/png_file.h"
#include "kovril_screens.h"
#include "platform/graphics_screen.h"
#include "screen_checks.h"
#include "terminal_session.h"

#ifndef KOVRIL_TEST_DATA
#error "KOVRIL_TEST_DATA must name the test data folder"
#endif

namespace kovril::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view sixel_attributes = "\033[?62;4;22c";  // a VT340's, graphics included
// The journey's waits include a whole routing run.
constexpr std::chrono::milliseconds journey_timeout = 20s;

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

// The program in the journey's folder, on a terminal with sixel graphics or
// without.
Launch journey(const JourneyFolder& folder, bool sixel) {
  Launch launch = kovril();
  launch.folder = folder.path().string();
  if (sixel) launch.device_attributes = sixel_attributes;
  return launch;
}

testing::AssertionResult shows(TerminalSession& terminal, int row, int column, std::string_view text) {
  return terminal.wait_until([&] { return text_at(terminal, row, column, text); }, journey_timeout);
}

// The sixel images among the DCS strings: ESC P, numeric parameters, "q".
std::vector<std::string> images(const TerminalSession& terminal) {
  std::vector<std::string> found;
  for (const std::string& dcs : terminal.dcs_strings()) {
    const std::size_t final_byte = dcs.find_first_not_of("0123456789;", 2);
    if (final_byte != std::string::npos && dcs[final_byte] == 'q') found.push_back(dcs);
  }
  return found;
}

void edit_field(TerminalSession& terminal, std::string_view text) {
  terminal.press(VTERM_KEY_ENTER);
  terminal.send(text);
  terminal.press(VTERM_KEY_ENTER);
}

// From the start to the graph menu after a routing run of the fixtures.
testing::AssertionResult route_and_open_graph_menu(TerminalSession& terminal) {
  if (auto shown = shows(terminal, 10, 5, "DISCLAIMER OF WARRANTY:"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = shows(terminal, 10, 24, "►"); !shown) return shown;
  for (int i = 0; i < 3; ++i) terminal.press(VTERM_KEY_DOWN);
  if (auto shown = shows(terminal, 13, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = shows(terminal, 6, 4, "D E T E N T I O N"); !shown) return shown;
  // Each edit moves the marker on to the next field.
  for (const char* text : {"DETENTION POND A", "REPORT.TXT", "GRAPHICS_INFLOW.TXT", "GRAPHICS_STORAGE.TXT",
                           "GRAPHICS_DISCHARGE.TXT"})
    edit_field(terminal, text);
  if (auto shown = shows(terminal, 12, 40, "GRAPHICS_DISCHARGE.TXT"); !shown) return shown;
  terminal.send(" ");
  if (auto shown = shows(terminal, 25, 1, "  Press any key to continue..."); !shown) return shown;
  // The end line stands wherever the table stopped scrolling.
  const auto ended = [&] {
    for (int row = 6; row <= 23; ++row)
      if (terminal.text(row, 6, 17) == "END OF SIMULATION") return true;
    return false;
  };
  if (auto shown = terminal.wait_until(ended, "the end of the routing run", journey_timeout); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  if (auto shown = shows(terminal, 13, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_DOWN);
  if (auto shown = shows(terminal, 14, 24, "►"); !shown) return shown;
  terminal.press(VTERM_KEY_ENTER);
  return shows(terminal, 11, 28, "►   Time/Storage Graph   ");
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
  TerminalSession terminal(journey(folder, true));
  ASSERT_TRUE(route_and_open_graph_menu(terminal));
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.wait_until([&] { return !images(terminal).empty(); }, "a sixel image", journey_timeout));
  const kovril::test::IndexedImage shown = decode(images(terminal).back());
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
  ASSERT_TRUE(shows(terminal, 25, 1, "  [ENTER]=Select ■ [↑↓]=Up/Down ■ [ESC]=Exit"));
  EXPECT_TRUE(shows(terminal, 11, 28, "►   Time/Storage Graph   "));
  EXPECT_EQ(terminal.text(2, 1, 2), "┌─");
  EXPECT_EQ(terminal.text(1, 15, 12), "KOVRIL v1.01");
}

// The program draws its first frame before it listens for the probe's
// answer, so a terminal that answers only once it has something on the
// screen is still known for a sixel terminal.
TEST(GraphicsEndToEnd, ASixelTerminalThatAnswersAfterTheFirstFrameGetsSixel) {
  JourneyFolder folder;
  Launch launch = journey(folder, true);
  launch.device_attributes_answer = Launch::Answer::AfterFirstFrame;
  TerminalSession terminal(launch);
  ASSERT_TRUE(route_and_open_graph_menu(terminal));
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(terminal.wait_until([&] { return !images(terminal).empty(); }, "a sixel image", journey_timeout));
  EXPECT_EQ(decode(images(terminal).back()).width, 640);
}

TEST(GraphicsEndToEnd, ATerminalWithoutSixelGetsBrailleAndTheTexts) {
  JourneyFolder folder;
  TerminalSession terminal(journey(folder, false));
  ASSERT_TRUE(route_and_open_graph_menu(terminal));
  terminal.press(VTERM_KEY_DOWN);
  terminal.press(VTERM_KEY_DOWN);
  terminal.press(VTERM_KEY_DOWN);
  ASSERT_TRUE(shows(terminal, 14, 28, "► Inflow & Outflow Graph "));
  terminal.press(VTERM_KEY_ENTER);
  ASSERT_TRUE(shows(terminal, 1, 11, "I N F L O W  &  O U T F L O W   G R A P H"));
  ASSERT_TRUE(shows(terminal, 25, 7, "JOB DESCRIPTION: DETENTION POND A"));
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
      const char32_t ch = terminal.cell(row, column).ch;
      braille += ch > 0x2800 && ch <= 0x28FF;
    }
  EXPECT_GT(braille, 300) << terminal.screen_dump();
  for (int column = 12; column <= 78; ++column)
    EXPECT_EQ(terminal.cell(2, column).ch & 0xFF00, 0x2800u) << "row 2 column " << column;
  EXPECT_TRUE(images(terminal).empty());
  terminal.press(VTERM_KEY_ENTER);
  EXPECT_TRUE(shows(terminal, 14, 28, "► Inflow & Outflow Graph "));
  EXPECT_EQ(terminal.text(1, 11, 3), "   ");
}

}  // namespace
}  // namespace kovril::e2e
