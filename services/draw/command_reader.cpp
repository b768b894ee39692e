/*
 * Reads a draw command's text one character at a time, without blanks and in capitals, and parses
 * its signed 16-bit arguments. The first failure stays in the reader and makes next_char give
 * end_of_text from then on, so the loops here end without testing for it.
 */
#include "services/draw/command_reader.h"

namespace draw {

namespace {

using stops::ErrorCode;

// A number whose fifth digit is followed by more text fails.
constexpr int max_digits_before_more_text = 4;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

bool is_capital(int c) {
  return c >= 'A' && c <= 'Z';
}

// Reads the digits starting with `first`; stops at the first other character.
uint16_t read_digits(CommandReader& reader, int first) {
  uint16_t value = 0;
  int digits = 0;
  int c = first;
  while (is_digit(c)) {
    // Wraps modulo 65,536: "70000" gives 4464. The end of the text is tested before the digit
    // count, so five digits pass there but fail before any other character, even ';'.
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
    ++digits;
    c = next_char(reader);
    if (c == end_of_text) return value;
    if (digits > max_digits_before_more_text) fail(reader, ErrorCode::illegal_function_call);
  }
  // A ';' ends the number and is used up; any other character is left for the next read.
  if (c != ';') put_back(reader);
  return value;
}

}  // namespace

void fail(CommandReader& reader, ErrorCode code) {
  if (reader.failed) return;
  reader.failed = true;
  reader.failure = code;
}

int next_char(CommandReader& reader) {
  if (reader.failed) return end_of_text;
  const screen::Text text = reader.text;
  while (reader.position < text.size() && is_blank(text[reader.position])) ++reader.position;
  if (reader.position == text.size()) return end_of_text;
  const int c = static_cast<uint8_t>(text[reader.position++]);
  return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

void put_back(CommandReader& reader) {
  // next_char stops just past the character it returned, so one step back is right only straight
  // after a read that gave one.
  if (!reader.failed) --reader.position;
}

int required_char(CommandReader& reader) {
  const int c = next_char(reader);
  if (c == end_of_text) fail(reader, ErrorCode::illegal_function_call);
  return c;
}

int16_t read_number(CommandReader& reader, int first) {
  bool negative = false;
  int c = first;
  while (c == '+' || c == '-') {
    if (c == '-') negative = !negative;
    c = required_char(reader);
  }
  // "=" would name one of the program's variables; this program has none.
  if (c == '=') fail(reader, ErrorCode::illegal_function_call);
  const uint16_t value = read_digits(reader, c);
  // Values past 32,767 wrap into the negative: "40000" gives -25536 and "-40000" gives 25536.
  return static_cast<int16_t>(negative ? -value : value);
}

Argument read_argument(CommandReader& reader) {
  const int c = next_char(reader);
  if (c == end_of_text) return {false, 1};
  // A capital starts the next command, so it goes back and the argument counts as left out, with
  // value 1.
  if (is_capital(c)) {
    put_back(reader);
    return {false, 1};
  }
  return {true, read_number(reader, c)};
}

int16_t required_argument(CommandReader& reader) {
  const Argument argument = read_argument(reader);
  if (!argument.given) fail(reader, ErrorCode::illegal_function_call);
  return argument.value;
}

}  // namespace draw
