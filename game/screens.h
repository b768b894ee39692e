#pragma once
// The game's screens around the walk, which a replay shows again: the field
// before it and the verdict after it.

namespace game {

// Clears the screen, draws the two marks and the stats label (mode 12).
void show_field();

// The verdict's three tests, each a step of its own; true for a win.
bool player_won();

// "You Win!" or "You Lose!" on the line after the status line.
void print_verdict(bool won);

}  // namespace game
