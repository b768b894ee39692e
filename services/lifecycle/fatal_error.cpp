/*
 * Builds a report from the code's message and, except for system failures, the place held by the
 * code site, then ends the program. The site must be set before the failing operation, since it is
 * read only when the report is written. All output comes before finish_program, which does not
 * return and may wait for a key or restore the startup screen mode.
 */
#include "services/lifecycle/fatal_error.h"

#include <cstdio>
#include <string>

#include "services/lifecycle/finish.h"
#include "services/lifecycle/line_labels.h"
#include "services/lifecycle/standard_output.h"
#include "services/screen/screen.h"

namespace lifecycle {
namespace {

// The module name shown in every full report.
constexpr const char* module_name = "MIND-N~2";

struct Message {
  ErrorCode code;
  const char* text;
};

constexpr Message messages[] = {
    {ErrorCode::illegal_function_call, "Illegal function call"},
    {ErrorCode::overflow, "Overflow"},
    {ErrorCode::out_of_string_space, "Out of string space"},
    {ErrorCode::device_io_error, "Device I/O error"},
    {ErrorCode::input_past_end_of_file, "Input past end of file"},
    {ErrorCode::string_space_corrupt, "String space corrupt"},
    {ErrorCode::out_of_stack_space, "Out of stack space"},
    {ErrorCode::requires_dos_2_10, "Requires DOS 2.10 or later"},
    {ErrorCode::runtime_initialization, "Error during run-time initialization"},
    {ErrorCode::out_of_memory, "Out of memory"},
    {ErrorCode::memory_arena_error, "DOS memory-arena error"},
    {ErrorCode::far_heap_corrupt, "Far heap corrupt"},
};

std::string place_text() {
  const uint16_t site = code_site();
  std::string place = " in ";
  if (const uint16_t line = line_number_at(site); line != 0)
    place += "line " + std::to_string(line) + " of ";
  // Two 16-bit values of four hex digits, the colon and the closing zero: 4 + 1 + 4 + 1 = 10.
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", game_code_segment, site);
  place += std::string("module ") + module_name + " at address " + address;
  return place;
}

// Codes from 0x200 up are the system's own failures, whose reports name no
// place in the program.
bool is_system_failure(ErrorCode code) {
  return static_cast<uint16_t>(code) >= 0x200;
}

}  // namespace

const char* error_text(ErrorCode code) {
  for (const Message& message : messages)
    if (message.code == code) return message.text;
  return "Unprintable error";
}

void raise_fatal_error(ErrorCode code) {
  write_output_line_end();
  write_output(error_text(code));
  // Decides both the report's form and its end: only FinishKind::report can lead to the key wait,
  // though both kinds exit with 1.
  const bool system_failure = is_system_failure(code);
  if (!system_failure) write_output(place_text());
  write_output_line_end();
  screen::picture_changed();
  finish_program(system_failure ? FinishKind::system_failure : FinishKind::report);
}

}  // namespace lifecycle
