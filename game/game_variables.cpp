/*
 * Holds the game's one set of variables and restores its defaults.
 */
#include "game/game_variables.h"

namespace game {

GameVariables the_variables;

void reset_variables() {
  the_variables = GameVariables{};
}

}  // namespace game
