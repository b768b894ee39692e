#include "game/game_variables.h"

namespace game {
namespace {
GameVariables the_variables;
}

GameVariables& variables() {
  return the_variables;
}
void reset_variables() {
  the_variables = GameVariables{};
}

}  // namespace game
