#pragma once
// The game's screens as the window should show them, checked on a picture read
// back from the window.

#include <string>
#include <string_view>

#include "tests/window/mode_picture.h"

namespace window_test {

inline constexpr int magenta = 5;
inline constexpr int bright_white = 15;

// The row's text padded with blanks to the full width of the mode.
std::string padded_row(const ModeGeometry& geometry, int column, std::string_view text);

// Rows of `picture` equal these texts (each placed from column 1 and padded)
// and every other row is blank.
bool shows_only_rows(const ModePicture& picture,
                     std::initializer_list<std::pair<int, std::string_view>> rows);

// The title screen in mode 7: the two lines at rows 10 and 11 in magenta and
// nothing else.
bool shows_title(const ModePicture& picture);

}  // namespace window_test
