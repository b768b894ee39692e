#pragma once
// The game's own control: one game after another until the player declines.

#include <span>

#include "services/lifecycle/line_labels.h"

namespace game {

// Plays games until the player declines another; leaves through end_program.
[[noreturn]] void game_main();

// The game's labelled lines, for the line numbers of reports.
std::span<const lifecycle::LineLabel> line_labels();

}  // namespace game
