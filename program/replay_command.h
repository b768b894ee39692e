#pragma once
// The record's side of --replay: the recorded game it asks for, refused with
// the reason when it cannot be shown again.

#include <optional>
#include <string>

#include "game/replay.h"
#include "program/command_line.h"
#include "services/record/record_format.h"

namespace program {

// The record's game that --replay asks for, or nullopt after a message on
// standard error saying why it cannot be shown.
std::optional<record::GameLine> game_to_replay(const CommandLine& command_line);

// Why no real walk could have done what the line says, for a line beyond a
// walk's reach (game::walk_reach); --verify names such lines too.
std::string beyond_reach_text(const record::GameLine& line, game::Reach reach);

}  // namespace program
