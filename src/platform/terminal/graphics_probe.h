#pragma once
// What the terminal can show of the graphics screen, asked once at start-up:
// the text area's size in pixels (CSI 14 t, which many terminals ignore)
// and the primary device attributes (CSI c), which every terminal answers
// and so ends the probe. Parameter 4 in that answer means sixel graphics.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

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

// Sends the query to `out` and reads `in` until the device attributes
// arrive or `timeout` passes.
ProbeReply probe_terminal(int in, int out, std::chrono::milliseconds timeout);

}  // namespace kovril
