#include "program/experiment_keeper.h"

#include <cstdio>

#include "game/declared_game.h"
#include "program/experiment_client.h"
#include "services/record/record.h"

namespace program {
namespace {

int session_games = 0;       // the run's declared games
std::string server_session;  // the server's id of the session; empty until declared there
int place_offset = 0;        // a game's place in the run's session less its place there

constexpr const char* reachable_note = "shared experiment";
constexpr const char* unreachable_note = "shared experiment unreachable: practice";

void say_unreachable(const std::string& why) {
  std::fprintf(stderr,
               "mind-nudge: the shared experiment at %s cannot be reached (%s): this game is "
               "practice\n",
               experiment_url().c_str(), why.c_str());
  record::set_title_note(unreachable_note);
}

// Declares the session's games from the run's place `first` on at the
// server; at the start one try, before a game three.
bool declare_from(int first, std::string& why, int attempts = 3) {
  const std::optional<std::string> session =
      declare_experiment_session(session_games - (first - 1), why, attempts);
  if (!session) return false;
  server_session = *session;
  place_offset = first - 1;
  return true;
}

const char* verdict_of(bool won) {
  return won ? "a win" : "a loss";
}

// The server's game in `line`: its seed's walk, and the server's end, steps
// and verdict where the walk here would give others (said, never hidden).
bool fill_from_server(record::GameLine& line, const ExperimentGame& game) {
  if (!game::complete_line(line, game.seed)) return false;
  if (line.end != game.end || line.steps != game.steps || line.won != game.won) {
    std::fprintf(stderr,
                 "mind-nudge: the shared experiment's game %lld: its seed's walk here ends at %d "
                 "in %lld steps, %s; the server says %d in %lld steps, %s, and its verdict is "
                 "kept\n",
                 static_cast<long long>(game.number), line.end, static_cast<long long>(line.steps),
                 verdict_of(line.won), game.end, static_cast<long long>(game.steps),
                 verdict_of(game.won));
    line.end = game.end;
    line.steps = game.steps;
    line.won = game.won;
  }
  return true;
}

// Games sent earlier whose answers came now: each takes its place in the
// session, its line kept, its walk not shown; `line` moves on past them.
// False when they leave `line` no place.
bool keep_late_games(record::GameLine& line) {
  for (const LateGame& late : ask_for_late_games()) {
    if (late.session != server_session || late.place + place_offset != line.session_game) continue;
    record::GameLine kept = line;
    kept.chosen = late.chose_up ? record::Direction::up : record::Direction::down;
    if (!fill_from_server(kept, late.game)) continue;
    record::keep_line(record::format_line(kept));
    record::unshown_declared_game_kept();
    std::fprintf(stderr,
                 "mind-nudge: the shared experiment counted game %lld, whose answer came only "
                 "after it was played as practice: %s, kept in the record as the session's "
                 "game %d\n",
                 static_cast<long long>(late.game.number), verdict_of(kept.won), kept.session_game);
    ++line.session_game;
  }
  return line.session_game <= line.session_length;
}

std::optional<clock_random::WalkSeed> keep_in_experiment(record::GameLine& line) {
  std::string why;
  if (server_session.empty() && !declare_from(line.session_game, why)) {
    say_unreachable(why);
    return std::nullopt;
  }
  if (!keep_late_games(line)) {
    std::fputs("mind-nudge: the session's games are all played: this game is practice\n", stderr);
    return std::nullopt;
  }
  const ExperimentPlayed played = play_experiment_game(
      line.chosen == record::Direction::up, server_session, line.session_game - place_offset);
  if (!played.game) {
    say_unreachable(played.why_not);
    return std::nullopt;
  }
  if (!fill_from_server(line, *played.game)) return std::nullopt;
  record::set_title_note(reachable_note);
  record::keep_line(record::format_line(line));
  return played.game->seed;
}

}  // namespace

void play_in_experiment(const std::string& url, int games) {
  use_experiment(url);
  session_games = games;
  server_session.clear();
  place_offset = 0;
  game::set_declared_game_keeper(keep_in_experiment);
  std::string why;
  if (declare_from(1, why, 1)) {
    record::set_title_note(reachable_note);
  } else {
    std::fprintf(stderr,
                 "mind-nudge: the shared experiment at %s cannot be reached (%s): its games are "
                 "practice until it can\n",
                 url.c_str(), why.c_str());
    record::set_title_note(unreachable_note);
  }
}

}  // namespace program
