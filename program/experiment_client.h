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
#include <vector>

#include "platform/http_post.h"
#include "services/clock_random/seeded_draws.h"

namespace program {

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

// Declares a session of `games` games, trying `attempts` times while the
// server is away; its id on the server, or nothing with why in `why_not`.
std::optional<std::string> declare_experiment_session(int games, std::string& why_not,
                                                      int attempts);

struct ExperimentPlayed {
  std::optional<ExperimentGame> game;  // nothing: the game is practice
  std::string why_not;                 // why not, in a line
};

// Asks the server for the game `place` of `session` (empty: no session).
ExperimentPlayed play_experiment_game(bool chose_up, const std::string& session, int place);

// A game sent earlier whose answer had not come, and that the server had
// counted: what it asked and what it is.
struct LateGame {
  bool chose_up = true;
  std::string session;
  int place = 0;
  ExperimentGame game;
};

// Asks again for every game whose answer had not come (the same games, never
// new ones), in the order sent; those the server had counted, to be kept.
// One still unanswered waits on.
std::vector<LateGame> ask_for_late_games();

// Replaces the requests' transport (tests).
using PostJson = platform::HttpAnswer (*)(const std::string& url, const std::string& body,
                                          int seconds);
void set_experiment_transport(PostJson post);

// Forgets the player id and any game waiting (tests).
void reset_experiment();

}  // namespace program
