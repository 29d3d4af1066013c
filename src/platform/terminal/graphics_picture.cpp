#include "platform/terminal/graphics_picture.h"

#include <sixel.h>

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace kovril {

namespace {

constexpr int cell_width = 8;
constexpr char32_t braille_blank = U'\u2800';

// The colour most pixels of the rectangle have, 0 only when all are 0.
std::uint8_t main_colour(const GraphicsScreen& screen, int left, int top, int right, int bottom) {
  std::array<int, 16> counts{};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) ++counts[screen.pixel(x, y) & 0x0F];
  std::uint8_t best = 0;
  int best_count = 0;
  for (std::uint8_t c = 1; c < 16; ++c) {
    if (counts[c] > 0 && counts[c] >= best_count) {
      best = c;
      best_count = counts[c];
    }
  }
  return best;
}

bool any_lit(const GraphicsScreen& screen, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (screen.pixel(x, y) != 0) return true;
  return false;
}

// Braille dot bits by column and row of the 2 x 4 dots.
constexpr std::array<std::array<int, 4>, 2> dot_bits = {{{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};

int append_sixel(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

std::vector<std::uint8_t> resized_pixels(const GraphicsScreen& screen, int width, int height) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const int source_width = screen.width();
  const int source_height = screen.height();
  for (int y = 0; y < height; ++y) {
    const int top = y * source_height / height;
    const int bottom = std::max(top + 1, (y + 1) * source_height / height);
    for (int x = 0; x < width; ++x) {
      const int left = x * source_width / width;
      const int right = std::max(left + 1, (x + 1) * source_width / width);
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          main_colour(screen, left, top, right, bottom);
    }
  }
  return out;
}

std::string sixel_image(const GraphicsScreen& screen, int width, int height) {
  std::vector<std::uint8_t> pixels = resized_pixels(screen, width, height);
  std::array<unsigned char, 16 * 3> palette{};
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb& rgb = ega_palette()[i];
    palette[3 * i] = rgb.red;
    palette[3 * i + 1] = rgb.green;
    palette[3 * i + 2] = rgb.blue;
  }
  std::string image;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  bool done = SIXEL_SUCCEEDED(sixel_output_new(&output, append_sixel, &image, nullptr)) &&
              SIXEL_SUCCEEDED(sixel_dither_new(&dither, 16, nullptr));
  if (done) {
    // The pixels are already palette indices: nothing to quantise.
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    done = SIXEL_SUCCEEDED(sixel_encode(pixels.data(), width, height, 8, dither, output));
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  return done ? image : std::string();
}

std::vector<PictureCell> braille_picture(const GraphicsScreen& screen) {
  std::vector<PictureCell> cells;
  cells.reserve(GraphicsScreen::text_rows * GraphicsScreen::text_columns);
  const int cell_height = screen.cell_height();
  for (int row = 1; row <= GraphicsScreen::text_rows; ++row) {
    const int top = (row - 1) * cell_height;
    for (int column = 1; column <= GraphicsScreen::text_columns; ++column) {
      const int left = (column - 1) * cell_width;
      const GraphicsText& text = screen.text_at(row, column);
      if (text.ch != ' ' && text.ch != 0) {
        cells.push_back({cp437_to_unicode(text.ch), text.colour});
        continue;
      }
      int bits = 0;
      for (int dot_column = 0; dot_column < 2; ++dot_column) {
        for (int dot_row = 0; dot_row < 4; ++dot_row) {
          const int dot_left = left + dot_column * cell_width / 2;
          const int dot_top = top + dot_row * cell_height / 4;
          const int dot_bottom = top + (dot_row + 1) * cell_height / 4;
          if (any_lit(screen, dot_left, dot_top, dot_left + cell_width / 2, dot_bottom))
            bits |= dot_bits[static_cast<std::size_t>(dot_column)][static_cast<std::size_t>(dot_row)];
        }
      }
      if (bits == 0) {
        cells.push_back({});
      } else {
        cells.push_back({braille_blank + static_cast<char32_t>(bits),
                         main_colour(screen, left, top, left + cell_width, top + cell_height)});
      }
    }
  }
  return cells;
}

}  // namespace kovril
