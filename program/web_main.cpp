// The page's program entry: hands the game to the start, which runs on the
// page's thread and yields to the browser at every wait. The page passes no
// command line: the walk runs at its default pace, and the record is kept in
// its default place, which in the page is the browser's storage. The page's
// record panel may declare a session, as --session=N does, between any two
// answers. Served by mind-nudge-server, the page plays its declared games in
// the shared experiment: each asks the server for its seed at its answer
// (experiment.js), waiting for the answer.
#include <emscripten.h>

#include <cstdio>
#include <string_view>

#include "game/declared_game.h"
#include "game/game.h"
#include "game/game_variables.h"
#include "platform/web/web_backend.h"
#include "services/clock_random/pace.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"

namespace {

// The page's answer for the declared game at `place` of a session of
// `length`: "SEED END STEPS VERDICT NUMBER" from the server, "local" when the
// page is not served by the shared experiment, empty when the game is
// practice (the page says why).
EM_ASYNC_JS(int, page_experiment_game,
            (int chose_up, int place, int length, char* answer, int size), {
              const text = await Module.mnExperimentGame(Boolean(chose_up), place, length);
              stringToUTF8(text, answer, size);
              return text.length;
            });

// The next field of `text` (split at blanks), taken off its front.
std::string_view next_field(std::string_view& text) {
  const size_t blank = text.find(' ');
  const std::string_view field = text.substr(0, blank);
  text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
  return field;
}

int64_t whole_number(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  int64_t value = 0;
  for (const char c : text.substr(negative ? 1 : 0))
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return negative ? -value : value;
}

// A declared game's seed from the shared experiment (or, when the page is not
// served by it, from the machine, kept locally as ever): the game's line is
// kept in the page's record before its walk is shown; where the seed's walk
// would end otherwise than the server says, the server's verdict is kept.
std::optional<clock_random::WalkSeed> keep_in_page_experiment(record::GameLine& line) {
  char answer[256];
  const int length = page_experiment_game(line.chosen == record::Direction::up, line.session_game,
                                          line.session_length, answer, sizeof answer);
  std::string_view text(answer, static_cast<size_t>(length));
  if (text == "local") return game::keep_in_local_record(line);
  const std::optional<clock_random::WalkSeed> seed = clock_random::parse_seed(next_field(text));
  if (!seed || !game::complete_line(line, *seed)) return std::nullopt;
  const int end = static_cast<int>(whole_number(next_field(text)));
  const int64_t steps = whole_number(next_field(text));
  const bool won = next_field(text) == "win";
  if (line.end != end || line.steps != steps || line.won != won) {
    std::fputs(
        "mind-nudge: the shared experiment's verdict differs from its seed's walk here; "
        "the server's is kept\n",
        stderr);
    line.end = end;
    line.steps = steps;
    line.won = won;
  }
  record::keep_line(record::format_line(line));
  return seed;
}

}  // namespace

extern "C" {

// Declares a session of `games` games; 0 while one is under way.
EMSCRIPTEN_KEEPALIVE int mn_declare_session(int games) {
  return record::declare_session(games) ? 1 : 0;
}

// The declared session's length (0 without one) and its games played so far.
EMSCRIPTEN_KEEPALIVE int mn_session_length() {
  return record::session_tally().session_length;
}
EMSCRIPTEN_KEEPALIVE int mn_session_played() {
  return record::session_tally().session_played;
}

}  // extern "C"

int main() {
  clock_random::set_pace(clock_random::default_pace);
  record::keep_in_default_file();
  game::set_declared_game_keeper(keep_in_page_experiment);
  return platform::web::run([] { lifecycle::program_start(game::module()); });
}

// The line's height above the middle of the field, in pixels (its net
// up-steps), for the page's screen-reader region.
extern "C" EMSCRIPTEN_KEEPALIVE int mn_line_position() {
  return static_cast<int>(game::variables().position);
}
