#pragma once
// Writing a picture as a PNG file: the icon at build time and the screenshots
// the real-window tests capture.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Writes `rgb` (width x height pixels as 0xRRGGBB, row by row from the top)
// to `path` as an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);

}  // namespace desktop
