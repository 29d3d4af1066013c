#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/graphics_probe.h"

namespace kovril {
namespace {

TEST(GraphicsProbe, ReadsSixelSupportAndThePixelSizeFromTheAnswers) {
  struct Case {
    const char* answer;
    bool answered, sixel;
    std::optional<PixelSize> area;
    std::string typed;
  };
  const Case cases[] = {
      {"\033[?62;4;22c", true, true, {}, ""},                            // a VT340-like terminal
      {"\033[?1;2c", true, false, {}, ""},                               // VT100 with options: libvterm, tmux
      {"\033[?64;1;2;6;9;15;18;21;22c", true, false, {}, ""},            // 14 and 24 are not 4
      {"\033[4;350;640t\033[?63;4c", true, true, PixelSize{640, 350}, ""},  // height first
      {"a\033[4;312;720t\033[Ab\033[?6cq", true, false, PixelSize{720, 312}, "a\033[Abq"},
      {"\033[?62;4", false, false, {}, "\033[?62;4"},                    // cut off by the timeout
      {"", false, false, {}, ""},
      {"\033[4;0;0t\033[?4c", true, true, {}, ""},                       // no size known
  };
  for (const Case& c : cases) {
    const ProbeReply reply = parse_probe_reply(c.answer);
    EXPECT_EQ(reply.answered, c.answered) << c.answer + 1;
    EXPECT_EQ(reply.sixel, c.sixel) << c.answer + 1;
    EXPECT_EQ(reply.text_area, c.area) << c.answer + 1;
    EXPECT_EQ(reply.typed, c.typed) << c.answer + 1;
  }
}

// Both ends of a pipe pair stand for the terminal.
struct Pipes {
  int to_program[2];
  int from_program[2];
  Pipes() {
    if (pipe(to_program) != 0 || pipe(from_program) != 0) throw std::runtime_error("pipe");
  }
  ~Pipes() {
    for (int fd : {to_program[0], to_program[1], from_program[0], from_program[1]}) close(fd);
  }
};

TEST(GraphicsProbe, TypedBytesAreCutIntoWholeKeySequences) {
  struct Case {
    std::string_view typed;
    std::vector<std::string_view> pieces;
  };
  const Case cases[] = {
      {"\r\033[B", {"\r", "\033[B"}},
      {"\033OA\033[2~x", {"\033OA", "\033[2~", "x"}},
      {"\033[1;5C", {"\033[1;5C"}},
      {"\033", {"\033"}},       // a lone ESC
      {"\033O", {"\033", "O"}},  // ESC O without its last byte
      {"\033[12", {"\033[12"}},  // a sequence cut short stays whole
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed_pieces(c.typed), c.pieces) << testing::PrintToString(std::string(c.typed));
}

TEST(GraphicsProbe, AsksOnceAndGivesUpWhenTheTerminalStaysSilent) {
  Pipes pipes;
  const auto start = std::chrono::steady_clock::now();
  const ProbeReply reply = probe_terminal(pipes.to_program[0], pipes.from_program[1], std::chrono::milliseconds(50));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(reply.answered);
  EXPECT_GE(waited, std::chrono::milliseconds(50));
  EXPECT_LT(waited, std::chrono::seconds(2));
  char query[32] = {};
  const ssize_t got = read(pipes.from_program[0], query, sizeof query);
  EXPECT_EQ(std::string(query, static_cast<std::size_t>(got)), "\033[14t\033[c");
}

TEST(GraphicsProbe, StopsAtTheDeviceAttributesAndKeepsTheKeysAroundThem) {
  Pipes pipes;
  const std::string answer = "x\033[?62;4c";
  ASSERT_EQ(write(pipes.to_program[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
  const auto start = std::chrono::steady_clock::now();
  const ProbeReply reply = probe_terminal(pipes.to_program[0], pipes.from_program[1], std::chrono::seconds(5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(reply.sixel);
  EXPECT_EQ(reply.typed, "x");
}

}  // namespace
}  // namespace kovril
