#pragma once
// The default 16-colour palette of both screen modes, loaded on every mode
// switch: red, green and blue levels of 0 to 63 (21, 42 and 63 are 85, 170
// and 255 of 255).

#include "platform/framebuffer.h"

namespace screen {

inline constexpr platform::Palette default_palette{{
    {0, 0, 0},     // black
    {0, 0, 42},    // blue
    {0, 42, 0},    // green
    {0, 42, 42},   // cyan
    {42, 0, 0},    // red
    {42, 0, 42},   // magenta
    {42, 21, 0},   // brown
    {42, 42, 42},  // light grey
    {21, 21, 21},  // dark grey
    {21, 21, 63},  // light blue
    {21, 63, 21},  // light green
    {21, 63, 63},  // light cyan
    {63, 21, 21},  // light red
    {63, 21, 63},  // light magenta
    {63, 63, 21},  // yellow
    {63, 63, 63},  // bright white
}};

}  // namespace screen
