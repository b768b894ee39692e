/*
 * Packs 0xRRGGBB pixels into RGB bytes and has libpng write them to a file. write_png checks the
 * size, owns the buffers and the open file, and hands them to write_rows, which runs the libpng
 * calls and frees only libpng's own structs.
 */
#include "desktop/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace desktop {
namespace {

// libpng reports failures by a long jump; everything it needs is set up
// before the jump point so nothing with a destructor is skipped.
bool write_rows(std::FILE* file, int width, int height, png_bytepp rows) {
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (writer == nullptr) return false;
  png_infop info = png_create_info_struct(writer);
  // A libpng error in a later call returns here with a nonzero value, so this one branch cleans up
  // after both kinds of failure.
  if (info == nullptr || setjmp(png_jmpbuf(writer)) != 0) {
    png_destroy_write_struct(&writer, &info);
    return false;
  }
  png_init_io(writer, file);
  png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(writer, 9);
  png_write_info(writer, info);
  png_write_image(writer, rows);
  png_write_end(writer, nullptr);
  png_destroy_write_struct(&writer, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) return false;
  std::vector<png_byte> bytes(rgb.size() * 3);
  for (size_t i = 0; i < rgb.size(); ++i) {
    // The casts keep the low byte: 0x55FFFF becomes 55, FF, FF.
    bytes[i * 3] = static_cast<png_byte>(rgb[i] >> 16);
    bytes[i * 3 + 1] = static_cast<png_byte>(rgb[i] >> 8);
    bytes[i * 3 + 2] = static_cast<png_byte>(rgb[i]);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = bytes.data() + static_cast<size_t>(y) * width * 3;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = write_rows(file, width, height, rows.data());
  // fclose stands first so that it runs even after a failed write; an error while flushing also
  // counts as failure.
  return std::fclose(file) == 0 && written;
}

}  // namespace desktop
