#pragma once
// The window's title while --replay shows a recorded game, so that a replay
// is never taken for a game in play.

#include <cstdint>
#include <string>

#include "services/record/record_format.h"

namespace program {

// "Mind-Nudge - replay of game 12, chose up, 2026-12-24 19:30": the game's
// number in the record, the player's choice and when its verdict was shown.
std::string replay_title(int64_t number, const record::GameLine& line);

}  // namespace program
