#pragma once
// The window's side of the shared experiment (--experiment=URL): an
// anonymous player id kept in the program's state, a session declared to the
// server, and each declared game asked of it at the answer: the server draws
// the game's seed, commits the game, and answers with it; the game then
// shows that seed's walk. A game whose answer does not come after three
// tries is played as practice, and is asked for again (the same game, never a
// new one) before the next: if the server had counted it, the client hears
// so then.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/clock_random/seeded_draws.h"

namespace program {

// Whether `url` can name an experiment's server: http:// or https:// and a host.
bool is_experiment_url(std::string_view url);

// The server the run's declared games go to; `url` as --experiment gave it.
void use_experiment(std::string_view url);
const std::string& experiment_url();  // empty when none is used

// A game as the server answered it.
struct ExperimentGame {
  clock_random::WalkSeed seed;
  int end = 0;
  int64_t steps = 0;
  bool won = false;
  int64_t number = 0;  // its place in the server's log
};

// Declares a session of `games` games; its id on the server, or nothing with
// why in `why_not`.
std::optional<std::string> declare_experiment_session(int games, std::string& why_not);

struct ExperimentPlayed {
  std::optional<ExperimentGame> game;  // nothing: the game is practice
  std::string why_not;                 // why not, in a line
  // An earlier game whose answer had not come, and that the server had
  // counted: its answer, now (the first such, when there are several).
  std::optional<ExperimentGame> late;
};

// Asks the server for the game `place` of `session` (empty: no session).
ExperimentPlayed play_experiment_game(bool chose_up, const std::string& session, int place);

// Forgets the player id and any game waiting (tests).
void reset_experiment();

}  // namespace program
