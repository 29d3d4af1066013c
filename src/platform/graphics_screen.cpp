#include "platform/graphics_screen.h"

namespace kovril {

void GraphicsScreen::set_mode(GraphicsMode mode) {
  mode_ = mode;
  pixels_.assign(mode == GraphicsMode::Text ? 0 : static_cast<std::size_t>(width() * height()), 0);
  ++version_;
}

std::uint8_t GraphicsScreen::pixel(int x, int y) const {
  if (mode_ == GraphicsMode::Text || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return pixels_[static_cast<std::size_t>(y * width() + x)];
}

}  // namespace kovril
