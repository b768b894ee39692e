#pragma once
// Typed text as SDL's text input events carry it (UTF-8) turned into the
// code page 437 characters the program reads.

#include <string>
#include <string_view>

namespace platform::sdl {

// The typed characters of `utf8` in code page 437. Characters the code page
// lacks, control characters and malformed bytes are dropped: a typed symbol
// must never act as an editing key.
std::string cp437_from_typed_text(std::string_view utf8);

}  // namespace platform::sdl
