#pragma once
// The window's icon as C++ source, so the program carries it without reading
// a file: the definitions desktop/window_icon.h declares.

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

std::string icon_source(const std::vector<uint32_t>& pixels, int size);

}  // namespace desktop
