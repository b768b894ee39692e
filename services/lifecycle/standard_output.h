#pragma once
// Standard output as the reports use it: on the game's screen at the text
// cursor when it is the console (and copied to the terminal when there is
// one), or the file or pipe it was redirected to.

#include <string_view>

namespace lifecycle {

void write_output(std::string_view text);
// A line end: column 1 of the next row on the screen, "\n" in a stream.
void write_output_line_end();

}  // namespace lifecycle
