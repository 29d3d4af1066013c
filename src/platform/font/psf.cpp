#include "platform/font/psf.h"

#include <zlib.h>

#include <stdexcept>

namespace kovril::font {
namespace {

std::vector<std::uint8_t> read_gzip_or_plain(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads an uncompressed file unchanged
  if (file == nullptr) throw std::runtime_error("cannot open font file " + path);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  gzclose(file);
  if (got < 0) throw std::runtime_error("cannot read font file " + path);
  return bytes;
}

std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
  return value;
}

// Decodes one UTF-8 character at `at`, moving `at` past it.
char32_t utf8_at(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
  const std::uint8_t lead = bytes.at(at++);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t ch = more == 3 ? lead & 0x07u : more == 2 ? lead & 0x0Fu : more == 1 ? lead & 0x1Fu : lead;
  while (more-- > 0) ch = ch << 6 | (bytes.at(at++) & 0x3Fu);
  return ch;
}

void read_glyphs(PsfFont& font, const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t count) {
  const std::size_t size = static_cast<std::size_t>(font.row_bytes * font.height);
  if (offset + count * size > bytes.size()) throw std::runtime_error("font file too short");
  for (std::size_t g = 0; g < count; ++g) {
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset + g * size);
    font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(size));
  }
}

// Version 1: 16-bit characters per glyph, 0xFFFF ends a glyph's list and
// 0xFFFE starts its combining sequences, which are skipped.
void read_table_v1(PsfFont& font, const std::vector<std::uint8_t>& bytes, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size() && at + 1 < bytes.size(); ++glyph) {
    bool sequence = false;
    for (;;) {
      const std::uint32_t ch = little_endian(bytes, at, 2);
      at += 2;
      if (ch == 0xFFFF) break;
      if (ch == 0xFFFE) sequence = true;
      if (!sequence) font.glyph_of.emplace(static_cast<char32_t>(ch), glyph);
    }
  }
}

// Version 2: UTF-8 characters per glyph, 0xFF ends a glyph's list and 0xFE
// starts its sequences.
void read_table_v2(PsfFont& font, const std::vector<std::uint8_t>& bytes, std::size_t at) {
  for (std::size_t glyph = 0; glyph < font.glyphs.size() && at < bytes.size(); ++glyph) {
    bool sequence = false;
    while (at < bytes.size()) {
      const std::uint8_t byte = bytes[at];
      if (byte == 0xFF) {
        ++at;
        break;
      }
      if (byte == 0xFE) {
        sequence = true;
        ++at;
        continue;
      }
      const char32_t ch = utf8_at(bytes, at);
      if (!sequence) font.glyph_of.emplace(ch, glyph);
    }
  }
}

}  // namespace

PsfFont read_psf(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_gzip_or_plain(path);
  PsfFont font;
  try {
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
      const std::uint8_t mode = bytes[2];
      if ((mode & 0x02) == 0) throw std::runtime_error("no Unicode table");
      font.width = 8;
      font.height = bytes[3];
      font.row_bytes = 1;
      read_glyphs(font, bytes, 4, (mode & 0x01) ? 512 : 256);
      read_table_v1(font, bytes, 4 + font.glyphs.size() * static_cast<std::size_t>(font.height));
    } else if (bytes.size() >= 32 && little_endian(bytes, 0, 4) == 0x864AB572) {
      const std::uint32_t header_size = little_endian(bytes, 8, 4);
      const std::uint32_t flags = little_endian(bytes, 12, 4);
      const std::uint32_t count = little_endian(bytes, 16, 4);
      const std::uint32_t glyph_size = little_endian(bytes, 20, 4);
      if ((flags & 0x01) == 0) throw std::runtime_error("no Unicode table");
      font.height = static_cast<int>(little_endian(bytes, 24, 4));
      font.width = static_cast<int>(little_endian(bytes, 28, 4));
      font.row_bytes = (font.width + 7) / 8;
      if (glyph_size != static_cast<std::uint32_t>(font.row_bytes * font.height))
        throw std::runtime_error("inconsistent glyph size");
      read_glyphs(font, bytes, header_size, count);
      read_table_v2(font, bytes, header_size + std::size_t{count} * glyph_size);
    } else {
      throw std::runtime_error("not a PC Screen Font");
    }
  } catch (const std::out_of_range&) {
    throw std::runtime_error("font file " + path + " is cut short");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("font file " + path + ": " + error.what());
  }
  return font;
}

}  // namespace kovril::font
