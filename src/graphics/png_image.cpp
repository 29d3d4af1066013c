#include "graphics/png_image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kovril {

namespace {

// What libpng's callbacks leave for the caller. libpng reports an error by
// a longjmp out of its own frames, so the callbacks only copy the reason
// into plain storage and nothing between the setjmp and the jump owns
// anything: the C++ objects all live in png_bytes, outside the jump.
struct Encoding {
  std::string* bytes;
  char reason[200];
};

void on_error(png_structp png, png_const_charp message) {
  auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
  std::strncpy(encoding->reason, message, sizeof encoding->reason - 1);
  encoding->reason[sizeof encoding->reason - 1] = '\0';
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // nothing of ours goes to stderr

void on_write(png_structp png, png_bytep data, png_size_t length) {
  auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
  // An exception must not unwind through libpng's C frames, nor may the
  // jump leave a catch block.
  bool appended = true;
  try {
    encoding->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void on_flush(png_structp) {}

// libpng's part of the encoding; false (the reason in `encoding`) when it
// failed.
bool encode(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, const std::uint8_t* pixels,
            const png_color* palette, Encoding* encoding) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, encoding, &on_write, &on_flush);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  // A batch run writes four plots a project: 16 colours take 4 bits (libpng
  // packs two of our bytes into one), which halves what zlib compresses, and
  // zlib's level 3 makes files as small as its default in half the time.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  png_set_packing(png);
  for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<std::size_t>(y) * width);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string png_bytes(const GraphicsScreen& screen) {
  if (screen.mode() == GraphicsMode::Text) throw std::invalid_argument("png_bytes: the graphics screen is in text mode");
  return png_bytes(screen.width(), screen.height(), screen.pixels());
}

std::string png_bytes(int width, int height, std::span<const std::uint8_t> pixels) {
  if (width < 0 || height < 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("png_bytes: " + std::to_string(pixels.size()) + " pixels for " +
                                std::to_string(width) + " x " + std::to_string(height));
  if (std::any_of(pixels.begin(), pixels.end(), [](std::uint8_t colour) { return colour > 15; }))
    throw std::invalid_argument("png_bytes: a colour number above 15");

  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb& rgb = ega_palette()[i];
    palette[i] = {rgb.red, rgb.green, rgb.blue};
  }
  std::string bytes;
  Encoding encoding{&bytes, ""};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, &on_error, &on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::bad_alloc();
  }
  const bool written = encode(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                              pixels.data(), palette, &encoding);
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error(std::string("cannot encode the PNG image: ") + encoding.reason);
  return bytes;
}

}  // namespace kovril
