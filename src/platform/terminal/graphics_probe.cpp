#include "platform/terminal/graphics_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

namespace kovril {

namespace {

// The numbers of a control sequence's parameter text ("62;4;22").
std::vector<int> numbers_in(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    int value = 0;
    const std::size_t end = text.find(';');
    const std::string_view part = text.substr(0, end);
    std::from_chars(part.data(), part.data() + part.size(), value);
    numbers.push_back(value);
    if (end == std::string_view::npos) return numbers;
    text.remove_prefix(end + 1);
  }
}

}  // namespace

ProbeReply parse_probe_reply(std::string_view bytes) {
  ProbeReply reply;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] != '\033' || at + 1 >= bytes.size() || bytes[at + 1] != '[') {
      reply.typed += bytes[at++];
      continue;
    }
    // ESC [, parameter bytes 0x30..0x3F, intermediates 0x20..0x2F, a final 0x40..0x7E.
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end >= bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7E) {
      reply.typed += bytes[at++];
      continue;
    }
    const std::string_view parameters = bytes.substr(at + 2, end - at - 2);
    const char final_byte = bytes[end];
    if (final_byte == 'c' && parameters.starts_with('?')) {
      reply.answered = true;
      for (int value : numbers_in(parameters.substr(1))) reply.sixel = reply.sixel || value == 4;
    } else if (final_byte == 't' && parameters.starts_with("4;")) {
      const std::vector<int> size = numbers_in(parameters.substr(2));
      if (size.size() == 2 && size[0] > 0 && size[1] > 0) reply.text_area = PixelSize{size[1], size[0]};
    } else {
      reply.typed += bytes.substr(at, end + 1 - at);
    }
    at = end + 1;
  }
  return reply;
}

std::vector<std::string_view> typed_pieces(std::string_view typed) {
  std::vector<std::string_view> pieces;
  while (!typed.empty()) {
    std::size_t length = 1;
    if (typed.starts_with("\033[")) {
      length = 2;
      while (length < typed.size() && (typed[length] < 0x40 || typed[length] > 0x7E)) ++length;
      length = std::min(length + 1, typed.size());
    } else if (typed.starts_with("\033O") && typed.size() >= 3) {
      length = 3;
    }
    pieces.push_back(typed.substr(0, length));
    typed.remove_prefix(length);
  }
  return pieces;
}

ProbeReply probe_terminal(int in, int out, std::chrono::milliseconds timeout) {
  if (!send_probe_query(out)) return {};
  return read_probe_reply(in, timeout);
}

bool send_probe_query(int out) {
  std::string_view query = graphics_probe_query;
  while (!query.empty()) {
    const ssize_t written = write(out, query.data(), query.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    query.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ProbeReply read_probe_reply(int in, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  std::string received;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd readable{in, POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
    if (parse_probe_reply(received).answered) break;
  }
  return parse_probe_reply(received);
}

}  // namespace kovril
