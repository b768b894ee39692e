#pragma once
// The game's variables, alive for the whole run.

#include <string>

namespace game {

struct GameVariables {
  float position = 0.0f;          // net up-steps of this game's line
  float chosen_direction = 0.0f;  // 0 = up, 1 = down
  std::string answer;             // the text typed at the last prompt
  float step_direction = 0.0f;    // this step's direction: 0 = down, 1 = up
  float roll = 0.0f;              // this step's random draw
  std::string trend_text;         // "UP  " or "DOWN"
};

// The one set of them; variables() reads it inline, as every step does.
extern GameVariables the_variables;
inline GameVariables& variables() {
  return the_variables;
}
void reset_variables();

}  // namespace game
