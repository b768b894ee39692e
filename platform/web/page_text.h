#pragma once
// The text the picture shows, read back from its pixels for the page's
// screen-reader region: each text cell of the screen mode (8 x 8 in a
// 320 x 200 picture, 8 x 16 in a 640 x 480 one) whose lit pixels are the
// glyph of a character of text, alone or under the line editor's cursor
// mark, reads as that character; any other cell (blank, the field's marks,
// the walk's trace, a box-drawing or control glyph) reads as a blank.

#include <string>

#include "platform/framebuffer.h"

namespace platform::web {

// The text rows in UTF-8, each without its trailing blanks and ended by a
// line feed; empty for a picture of no screen mode (the start-up screen).
std::string screen_text(const Framebuffer& picture);

}  // namespace platform::web
