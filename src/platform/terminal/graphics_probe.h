#pragma once
// What the terminal can show of the graphics screen, asked once at start-up:
// the text area's size in pixels (CSI 14 t, which many terminals ignore)
// and the primary device attributes (CSI c), which every terminal answers
// and so ends the probe. Parameter 4 in that answer means sixel graphics.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovril {

inline constexpr std::string_view graphics_probe_query = "\033[14t\033[c";

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct ProbeReply {
  bool answered = false;  // the device attributes came
  bool sixel = false;
  std::optional<PixelSize> text_area;
  std::string typed;  // everything else that came meanwhile: keys, in order
};

// Reads the answers out of the bytes that arrived after the query.
ProbeReply parse_probe_reply(std::string_view bytes);

// The keys among `typed`, in order: each control sequence (ESC [ up to its
// final byte), each ESC O and the byte after it, and each other byte alone,
// so that a key's sequence can be looked up whole.
std::vector<std::string_view> typed_pieces(std::string_view typed);

// Sends the query to `out` and reads `in` until the device attributes
// arrive or `timeout` passes.
ProbeReply probe_terminal(int in, int out, std::chrono::milliseconds timeout);

// The two halves of probe_terminal, for a caller with other work to do
// while the terminal answers: the query sent (false when `out` refused it),
// and the answer read from `in` until the device attributes arrive or
// `timeout` passes.
bool send_probe_query(int out);
ProbeReply read_probe_reply(int in, std::chrono::milliseconds timeout);

}  // namespace kovril
