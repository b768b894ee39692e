#include "platform/web/page_text.h"

#include <array>
#include <cstdint>

#include "fonts/cp437.h"
#include "fonts/glyphs.h"

namespace platform::web {
namespace {

constexpr uint8_t full_block = 219;        // the cursor mark in overwrite mode
constexpr uint8_t lower_half_block = 220;  // and in insert mode

// The characters of text: not the control glyphs, the box-drawing and block
// glyphs, or the house (127).
bool is_text(int code) {
  return (code >= 32 && code < 127) || (code >= 128 && code < 176) || (code >= 224 && code < 255);
}

// A cell's lit pixels, one byte a row, bit 7 the leftmost pixel.
using CellBits = std::array<uint8_t, 16>;

CellBits cell_bits(const Framebuffer& picture, int left, int top, int height) {
  CellBits bits{};
  for (int y = 0; y < height; ++y) {
    const uint64_t pixels = picture.get_eight(left, top + y);
    for (int x = 0; x < 8; ++x)
      if (((pixels >> (8 * x)) & 0xFF) != 0) bits[y] |= static_cast<uint8_t>(0x80 >> x);
  }
  return bits;
}

const uint8_t* glyph(int code, int height) {
  return height == 8 ? fonts::glyphs_8x8[code].data() : fonts::glyphs_8x16[code].data();
}

// The character whose glyph, combined with `mark` (0 for none) by exclusive
// or, gives the cell; 0 when none does.
int character_under(const CellBits& bits, int height, int mark) {
  for (int code = 32; code < 256; ++code) {
    if (!is_text(code)) continue;
    const uint8_t* rows = glyph(code, height);
    bool same = true;
    for (int y = 0; y < height && same; ++y)
      same = (rows[y] ^ (mark != 0 ? glyph(mark, height)[y] : 0)) == bits[y];
    if (same) return code;
  }
  return 0;
}

void append_utf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string screen_text(const Framebuffer& picture) {
  const int width = picture.width();
  const int height = width == 320 ? 8 : 16;
  if (width == 0 || picture.height() % height != 0) return {};
  std::string text;
  for (int top = 0; top < picture.height(); top += height) {
    std::string row;
    size_t kept = 0;  // the row's length up to its last character that is not a blank
    for (int left = 0; left < width; left += 8) {
      const CellBits bits = cell_bits(picture, left, top, height);
      int code = bits == CellBits{} ? ' ' : character_under(bits, height, 0);
      if (code == 0) code = character_under(bits, height, full_block);
      if (code == 0) code = character_under(bits, height, lower_half_block);
      if (code == 0) code = ' ';
      append_utf8(row, fonts::unicode_from_cp437(static_cast<uint8_t>(code)));
      if (code != ' ') kept = row.size();
    }
    row.resize(kept);
    text += row + '\n';
  }
  return text;
}

}  // namespace platform::web
