/*
 * Builds the text of a C++ source file that defines the icon's size and its pixels as an array,
 * eight values to a row.
 */
#include "desktop/icon_source.h"

#include <cstdio>

namespace desktop {

std::string icon_source(const std::vector<uint32_t>& pixels, int size) {
  std::string text =
      "// Drawn by make_icon at build time.\n"
      "#include \"desktop/window_icon.h\"\n"
      "\n"
      "namespace desktop {\n"
      "\n"
      "const int window_icon_size = " +
      std::to_string(size) +
      ";\n"
      "const uint32_t window_icon_pixels[] = {";
  for (size_t i = 0; i < pixels.size(); ++i) {
    char word[16];
    // The mask limits a value to six hex digits, so "0x55FF55," fits the buffer.
    std::snprintf(word, sizeof word, "0x%06X,", static_cast<unsigned>(pixels[i] & 0xFFFFFFu));
    text += i % 8 == 0 ? "\n    " : " ";
    text += word;
  }
  text +=
      "\n};\n"
      "\n"
      "}  // namespace desktop\n";
  return text;
}

}  // namespace desktop
