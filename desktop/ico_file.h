#pragma once
// A Windows icon file (.ico) holding one picture a size, each a 32-bit
// bitmap, as a resource compiler takes it for the program's icon.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct IcoImage {
  int size = 0;                  // width and height, at most 255
  std::vector<uint32_t> pixels;  // size x size, 0xRRGGBB row by row from the top
};

// The file's bytes.
std::string ico_bytes(const std::vector<IcoImage>& images);

}  // namespace desktop
