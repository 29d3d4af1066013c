#pragma once
// The pixel graphics screen of the plots: an indexed-colour frame buffer of
// 640 x 350 (EGA) or 640 x 200 (CGA) pixels with an 80 x 25 character grid
// for text. While it is in a graphics mode the terminal shows it instead of
// the text console.

#include <cstdint>
#include <vector>

namespace kovril {

enum class GraphicsMode { Text, Ega, EgaMono, Cga };

class GraphicsScreen {
 public:
  GraphicsMode mode() const { return mode_; }
  void set_mode(GraphicsMode mode);
  int width() const { return 640; }
  int height() const { return mode_ == GraphicsMode::Cga ? 200 : 350; }

  // The colour index (0..15) of a pixel; 0 outside the screen.
  std::uint8_t pixel(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Counts every change, so a renderer can skip a repaint when nothing moved.
  std::uint64_t version() const { return version_; }

 protected:
  std::vector<std::uint8_t>& mutable_pixels() { return pixels_; }
  void touch() { ++version_; }

 private:
  GraphicsMode mode_ = GraphicsMode::Text;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};

}  // namespace kovril
