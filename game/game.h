#pragma once
// The game's own control: one game after another until the player declines.

#include "services/lifecycle/lifecycle.h"

namespace game {

// Plays games until the player declines another; leaves through end_program.
[[noreturn]] void game_main();

// The game as the process entry hands it to lifecycle::program_start.
const lifecycle::GameModule& module();

}  // namespace game
