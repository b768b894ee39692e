/*
 * Finds the fixed report text of an error code by searching a constant table for an equal code, so
 * the entries may stand in any order and the gaps between code values need no filler.
 */
#include "services/stops/stops.h"

namespace stops {
namespace {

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

}  // namespace

const char* error_text(ErrorCode code) {
  for (const Message& message : messages)
    if (message.code == code) return message.text;
  // Reached when no entry matches, so the caller gets a printable string and never null.
  return "Unprintable error";
}

}  // namespace stops
