#pragma once
// The life of the process around the game: start, line checkpoints, the
// keyboard watch's break and hold, and the common end. The stops that every
// service may raise are declared below the services, in stops.h.

#include <cstdint>
#include <span>

#include "platform/platform.h"
#include "services/lifecycle/line_labels.h"

namespace lifecycle {

// The game as the process entry hands it to the start: its main routine, the
// reset of its variables and its table of labelled lines.
struct GameModule {
  void (*main)();
  void (*reset_variables)();
  std::span<const LineLabel> line_labels;
};

// Checks the system, sets up the services and runs the game; never returns.
[[noreturn]] void program_start(const GameModule& game);

// The wake count (platform.h) that the last line checkpoint saw.
extern uint32_t checkpoint_wakes;

// The full check of a line checkpoint, after something woke the program.
void check_after_wake();

// Called at the start of every line of the game's logic: honours a break or a
// hold noted by the keyboard watch. Every break, hold and end request wakes
// the program after it is noted, so while nothing woke it since the last
// checkpoint nothing can be pending, and the checkpoint is one comparison.
inline void line_checkpoint() {
  if (platform::wake_count() != checkpoint_wakes) [[unlikely]]
    check_after_wake();
}

// The normal end of the program.
[[noreturn]] void end_program();

// The game's code position of the operation about to run, for the line number
// and the address of a report (line_labels.h reads it).
extern uint16_t current_code_site;
inline void set_code_site(uint16_t offset) {
  current_code_site = offset;
}

// Puts every service in the state it has when the program starts: the start
// does it first, and so do a test and --verify before each run of their own.
void reset_services();

}  // namespace lifecycle
