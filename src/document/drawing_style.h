#pragma once
// What the report's pages and figures are drawn with, apart from cairo:
// colours, the three faces, text styles and boxes.

namespace kovril {

enum class Face { Sans, Bold, Mono };
enum class Align { Left, Centre, Right };

struct Colour {
  double red = 0, green = 0, blue = 0;
};

// The colours of a design rule's verdict.
inline constexpr Colour pass_green{0.0, 0.45, 0.18};
inline constexpr Colour fail_red{0.75, 0.05, 0.05};

// The colours of the figures' curves and levels, one meaning each.
inline constexpr Colour inflow_blue{0.09, 0.33, 0.69};
inline constexpr Colour outflow_red{0.80, 0.16, 0.10};
inline constexpr Colour stage_green{0.05, 0.50, 0.30};
inline constexpr Colour level_grey{0.25, 0.25, 0.25};
inline constexpr Colour table_top_purple{0.55, 0.20, 0.60};

struct TextStyle {
  Face face = Face::Sans;
  double size = 9;  // pt
  Colour colour{};
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;  // pt, from the top left
};

}  // namespace kovril
