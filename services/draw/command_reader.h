#pragma once
// Reads a command string in place: characters with blanks skipped and lower
// case folded, and the language's decimal numbers.

#include <cstddef>
#include <cstdint>

#include "services/screen/screen.h"
#include "services/stops/stops.h"

namespace draw {

inline constexpr int end_of_text = -1;

// A string that fails is read no further: from its failure on the reader
// gives end_of_text, and `failure` says why.
struct CommandReader {
  screen::Text text;
  size_t position = 0;
  bool failed = false;
  stops::ErrorCode failure = stops::ErrorCode::illegal_function_call;
};

// Notes that the string fails here (the first failure counts).
void fail(CommandReader& reader, stops::ErrorCode code);

// The next character after spaces and TABs, a to z turned into capitals, or
// end_of_text.
int next_char(CommandReader& reader);

// Gives the character just returned by next_char back to the reader.
void put_back(CommandReader& reader);

// The next character; the string fails when the text ends here.
int required_char(CommandReader& reader);

// Reads a number whose first character `first` was already taken: signs,
// then decimal digits modulo 2^16. A "," after it stays for the caller, a ";"
// is consumed. The 16-bit result is read as signed.
int16_t read_number(CommandReader& reader, int first);

// The number of a command after its letter. A command has none when the text
// ends or a letter follows; the letter then stays for the command loop.
struct Argument {
  bool given;
  int16_t value;  // 1 when none is given
};
Argument read_argument(CommandReader& reader);

// As read_argument, but the string fails without a number.
int16_t required_argument(CommandReader& reader);

}  // namespace draw
