#pragma once
// What any service may stop the program with: the fatal report of an error
// code, and the checks for a break and for an end request. Declared here,
// below every service, so that each may raise them; the lifecycle carries
// them out (the report written at the text cursor, every stop through the
// common end), and error_text.cpp holds the reports' texts.

#include <cstdint>

namespace stops {

// A code selects the text and the form of a report. Numbered errors are 1 to
// 255; fatal conditions and system failures lie above, by class.
enum class ErrorCode : uint16_t {
  illegal_function_call = 5,
  overflow = 6,
  out_of_string_space = 14,
  device_io_error = 57,
  input_past_end_of_file = 62,

  string_space_corrupt = 0x101,  // fatal conditions
  out_of_stack_space = 0x102,

  requires_dos_2_10 = 0x201,  // system failures
  runtime_initialization = 0x202,
  out_of_memory = 0x203,
  memory_arena_error = 0x204,
  far_heap_corrupt = 0x205,
};

// The fixed message of a code ("Unprintable error" for a number without one).
const char* error_text(ErrorCode code);

// Writes the report of `code` and ends the program through the common end.
[[noreturn]] void raise_fatal_error(ErrorCode code);

// Returns if no break is pending; while the program is held it stays here.
// Also ends the program at once when its end was requested (window closed).
void check_break();

// Ends the program at once, through the common end with exit code 0 and no
// key wait, when its end was requested (window closed, SIGTERM).
void check_quit();

// Whether a break, a hold or the end is waiting for the next checkpoint.
bool stop_pending();

// The user-break stop: "*Break*" and the common end.
[[noreturn]] void stop_on_break();

}  // namespace stops
