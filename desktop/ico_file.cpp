#include "desktop/ico_file.h"

namespace desktop {
namespace {

void put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

constexpr uint32_t directory_size = 6;
constexpr uint32_t entry_size = 16;
constexpr uint32_t bitmap_header_size = 40;

// The AND mask's rows, one bit a pixel, padded to whole 32-bit words.
uint32_t mask_row_bytes(int size) {
  return static_cast<uint32_t>((size + 31) / 32 * 4);
}

uint32_t image_bytes(int size) {
  const auto side = static_cast<uint32_t>(size);
  return bitmap_header_size + side * side * 4 + mask_row_bytes(size) * side;
}

// One picture: a bitmap header of twice the height (picture and mask), the
// pixels bottom row first as blue, green, red and an opaque alpha, then an
// all-clear mask.
void put_image(std::string& out, const IcoImage& image) {
  const auto side = static_cast<uint32_t>(image.size);
  put32(out, bitmap_header_size);
  put32(out, side);
  put32(out, side * 2);
  put16(out, 1);   // planes
  put16(out, 32);  // bits a pixel
  put32(out, 0);   // no compression
  put32(out, image_bytes(image.size) - bitmap_header_size);
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused
  for (int y = image.size - 1; y >= 0; --y) {
    for (int x = 0; x < image.size; ++x)
      put32(out, 0xFF000000u | image.pixels[static_cast<size_t>(y * image.size + x)]);
  }
  out.append(static_cast<size_t>(mask_row_bytes(image.size) * side), '\0');
}

}  // namespace

std::string ico_bytes(const std::vector<IcoImage>& images) {
  std::string out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = directory_size + entry_size * static_cast<uint32_t>(images.size());
  for (const IcoImage& image : images) {
    out.push_back(static_cast<char>(image.size));
    out.push_back(static_cast<char>(image.size));
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    put16(out, 1);     // planes
    put16(out, 32);    // bits a pixel
    put32(out, image_bytes(image.size));
    put32(out, offset);
    offset += image_bytes(image.size);
  }
  for (const IcoImage& image : images) put_image(out, image);
  return out;
}

}  // namespace desktop
