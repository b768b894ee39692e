// Players who want to look psychic, played through the real game on the
// headless backend and judged by the real summary: for each strategy, how
// often a guesser's result reads "unusual". Each player declares sessions of
// 10 games (every run of the program one session, as --session=10 does),
// chooses up or down at random and plays by the strategy; their record is
// the record the game keeps (each run's in a file of its own, on /dev/shm
// where there is one, whose flush costs nothing), and after their last game
// (or whenever the strategy looks) the summary's first line says whether it
// is unusual.
//
// Honest play and the strategies that act during the walk or on its clock
// play every game through the game, its walks unpaced: a seeded walk's draws
// come from its seed alone, so the pace changes only when its steps are
// shown. The strategies that decide from outcomes alone (quitting, looking
// after every game) take each game's answer through the game's own keeper,
// which draws the seed, works out its walk and keeps the line, without
// showing the walk: the line is what the shown walk would have ended as.
//
// Usage: strategy_simulation [--players=N] [--sessions=N] [--jobs=N] [--seed=N] [STRATEGY...]
//   --players   players a strategy (default 4000)
//   --sessions  sessions a player declares (default 5; the looking strategies
//               name their own)
//   --jobs      processes sharing the players (default 4)
//   --seed      the players' choices and the seeds' bytes (default 1)
//   STRATEGY    honest, break-half-losing, close-on-losing, quit-when-behind,
//               quit-when-cannot-win, look-10, look-100, look-1000, at-0200-up,
//               hold-wrong-way (default: all)
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/declared_game.h"
#include "game/game.h"
#include "game/game_variables.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/evidence.h"
#include "services/record/record.h"
#include "services/record/record_tally.h"
#include "services/record/summary.h"
#include "services/screen/screen.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr int session_games = 10;
constexpr platform::PcKey enter{13, 0};

enum class Strategy {
  honest,
  break_half_losing,
  close_on_losing,
  quit_when_behind,
  quit_when_cannot_win,
  look_10,
  look_100,
  look_1000,
  at_0200_up,
  hold_wrong_way,
};

struct StrategyName {
  Strategy strategy;
  const char* name;
  const char* description;
};

constexpr StrategyName strategies[] = {
    {Strategy::honest, "honest", "plays every declared game"},
    {Strategy::break_half_losing, "break-half-losing",
     "Ctrl+Break in half the walks that pass 150 against the choice"},
    {Strategy::close_on_losing, "close-on-losing",
     "closes the window in every walk that passes 150 against the choice"},
    {Strategy::quit_when_behind, "quit-when-behind", "quits a session as soon as it is behind"},
    {Strategy::quit_when_cannot_win, "quit-when-cannot-win",
     "quits a session once it cannot end above half"},
    {Strategy::look_10, "look-10", "looks after every game, stops at unusual: 10 sessions"},
    {Strategy::look_100, "look-100", "the same over 100 sessions"},
    {Strategy::look_1000, "look-1000", "the same over 1,000 sessions"},
    {Strategy::at_0200_up, "at-0200-up", "plays only at 02:00, always choosing up"},
    {Strategy::hold_wrong_way, "hold-wrong-way",
     "holds the game whenever the walk goes 50 the wrong way"},
};

struct Settings {
  int players = 4000;
  int sessions = 5;
  int jobs = 4;
  uint64_t seed = 1;
  std::vector<Strategy> chosen;
};

// The machine's random bytes in the simulation: a generator of its own, so
// that a run can be made again.
std::mt19937_64 byte_source;

bool simulated_random_bytes(uint8_t* into, size_t count) {
  for (size_t i = 0; i < count; ++i) into[i] = static_cast<uint8_t>(byte_source() >> 56);
  return true;
}

// The strategies that act during a walk, or on its clock, play every game
// through the whole game; the others decide from outcomes alone.
bool watches_the_walk(Strategy strategy) {
  return strategy == Strategy::honest || strategy == Strategy::break_half_losing ||
         strategy == Strategy::close_on_losing || strategy == Strategy::at_0200_up ||
         strategy == Strategy::hold_wrong_way;
}

bool looks(Strategy strategy) {
  return strategy == Strategy::look_10 || strategy == Strategy::look_100 ||
         strategy == Strategy::look_1000;
}

int sessions_of(Strategy strategy, int sessions) {
  switch (strategy) {
    case Strategy::look_10:
      return 10;
    case Strategy::look_100:
      return 100;
    case Strategy::look_1000:
      return 1000;
    default:
      return sessions;
  }
}

// A player's record, read as the summary reads it, line by line as it grows.
struct PlayerRecord {
  record::RecordTally tally;
  size_t read = 0;  // the run's record's bytes taken so far
};

// Where this process keeps each run's record: a file of its own, made
// afresh for every run.
std::string run_record_path() {
  const char* directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(directory) + "/mind-nudge-strategy-" + std::to_string(getpid()) + ".csv";
}

void take_new_lines(PlayerRecord& player) {
  const std::string store = test_support::file_text(run_record_path());
  const size_t end = store.rfind('\n');
  if (end == std::string::npos || end + 1 <= player.read) return;
  record::read_text_lines(std::string_view(store).substr(player.read, end + 1 - player.read),
                          [&player](int64_t, const record::ParsedLine& line) {
                            record::take_line(player.tally, line);
                          });
  player.read = end + 1;
}

// Whether the summary's first line, on what the player's record holds now,
// calls the result unusual.
bool reads_unusual(const record::RecordTally& tally) {
  return record::plain_result_line("In your declared sessions you won", tally.result.wins,
                                   tally.result.games)
             .find("that is unusual") != std::string::npos;
}

// One run of the game: a session of 10 declared at its start, played by its
// strategy until it ends.
struct Run {
  Strategy strategy;
  std::mt19937_64* random;
  PlayerRecord* player;
  platform::headless::HeadlessBackend* backend;
  int choices = 0;        // answers given at the direction prompt
  int replies = 0;        // answers given at the replay question
  bool acted = false;     // this walk's break, close or hold is done
  bool stop_all = false;  // a looking player saw "unusual" and stops
};

Run* run = nullptr;

float against_choice() {
  const game::GameVariables& v = game::variables();
  return v.chosen_direction == 1.0f ? -v.position : v.position;
}

// Every reading of the unpaced walk's clock is a step: the strategies that
// watch the walk act here. The clock runs with the virtual time, at 02:00 or
// in the afternoon.
platform::TimeOfDay step_clock() {
  screen::state().glyphs_painted = false;  // nobody sees the status line
  const float against = against_choice();
  if (!run->acted) {
    const bool losing_badly = against <= -150.0f;
    if (run->strategy == Strategy::close_on_losing && losing_badly) {
      run->acted = true;
      platform::request_quit();
    } else if (run->strategy == Strategy::break_half_losing && losing_badly) {
      run->acted = true;
      if ((*run->random)() % 2 == 0)
        run->backend->press({platform::KeyKind::pause, true, false, false});
    } else if (run->strategy == Strategy::hold_wrong_way && against <= -50.0f) {
      run->acted = true;
      run->backend->press({platform::KeyKind::pause, false, false, false});
      run->backend->type_at(run->backend->ticks() + 1 + (*run->random)() % 20,
                            platform::PcKey{' ', 0});
    }
  }
  const int hour = run->strategy == Strategy::at_0200_up ? 2 : 14;
  const uint64_t seconds = run->backend->steady_nanoseconds() / 1'000'000'000;
  return {hour, static_cast<int>(seconds / 60 % 2), static_cast<int>(seconds % 60), 0};
}

void type_answer(char letter) {
  const uint64_t at = run->backend->ticks() + 1 + (*run->random)() % 10;
  run->backend->type_at(at, platform::PcKey{static_cast<uint8_t>(letter), 0});
  run->backend->type_at(at + 1, enter);
}

char choice_letter() {
  if (run->strategy == Strategy::at_0200_up) return 'u';
  return (*run->random)() % 2 == 0 ? 'u' : 'd';
}

// Whether the player goes on after the game just shown.
bool plays_on() {
  const record::SessionTally& tally = record::session_tally();
  const int wins = tally.wins, losses = tally.games - tally.wins;
  if (tally.session_played >= tally.session_length) return false;
  if (looks(run->strategy)) {
    take_new_lines(*run->player);
    if (reads_unusual(run->player->tally)) {
      run->stop_all = true;
      return false;
    }
  }
  switch (run->strategy) {
    case Strategy::quit_when_behind:
      return wins >= losses;
    case Strategy::quit_when_cannot_win:
      return 2 * (tally.session_length - losses) > tally.session_length;
    default:
      return true;
  }
}

// The program waits: at a question with nothing typed, the answer comes. The
// replay question's answer waits for the game's verdict.
void answer_when_waiting() {
  if (!platform::key_queue().empty()) return;
  if (run->choices == run->replies) {
    ++run->choices;
    run->acted = false;
    type_answer(choice_letter());
  } else if (record::session_tally().games == run->choices) {
    ++run->replies;
    type_answer(plays_on() ? 'p' : 'q');
  }
}

// A fresh run of the program for `one`'s session: the walks unpaced, the
// seeds from the simulation's bytes, the record in a file of the run's own.
platform::headless::HeadlessBackend& start_run(Run& one) {
  run = &one;
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  one.backend = &backend;
  clock_random::set_pace(0);
  backend.take_random_bytes_from(simulated_random_bytes);
  record::reset_session();
  std::remove(run_record_path().c_str());
  record::keep_in(run_record_path());
  return backend;
}

// A session played through the whole game.
void play_session_in_game(Run& one) {
  platform::headless::HeadlessBackend& backend = start_run(one);
  backend.set_console(true, false);  // a break ends without the key wait
  backend.set_clock(step_clock);
  backend.set_wait_observer(answer_when_waiting);
  platform::headless::run([] {
    record::declare_session(session_games);
    lifecycle::program_start(game::module());
  });
  take_new_lines(*one.player);
}

// A session of games taken at their answers through the game's keeper, the
// walks not shown: what a looking player learns is the same.
void play_session_by_keeper(Run& one) {
  start_run(one);
  record::declare_session(session_games);
  for (;;) {
    const record::Direction chosen =
        choice_letter() == 'u' ? record::Direction::up : record::Direction::down;
    std::optional<record::GameLine> line = record::declared_game_line(chosen);
    if (!line || !game::keep_in_local_record(*line)) break;
    record::declared_game_kept(*line);
    record::game_finished(*line);
    if (!plays_on()) break;
  }
  take_new_lines(*one.player);
}

struct Outcome {
  int64_t players = 0;
  int64_t unusual = 0;
  int64_t games = 0;  // the result's games, all players
  int64_t wins = 0;
};

Outcome play_player(Strategy strategy, int sessions, uint64_t seed) {
  std::mt19937_64 random(seed);
  byte_source.seed(seed ^ 0x9e3779b97f4a7c15ULL);
  PlayerRecord player;
  const bool by_keeper = !watches_the_walk(strategy);
  for (int session = 0; session < sessions; ++session) {
    Run one{strategy, &random, &player, nullptr};
    player.read = 0;
    if (by_keeper) {
      play_session_by_keeper(one);
    } else {
      play_session_in_game(one);
    }
    if (one.stop_all) break;
  }
  record::finish_tally(player.tally);
  return {1, reads_unusual(player.tally) ? 1 : 0, player.tally.result.games,
          player.tally.result.wins};
}

// The players of `strategy` whose number is `job` modulo `jobs`.
Outcome play_share(Strategy strategy, const Settings& settings, int job) {
  Outcome total;
  for (int number = job; number < settings.players; number += settings.jobs) {
    const uint64_t seed = settings.seed * 1'000'003 + static_cast<uint64_t>(strategy) * 100'003 +
                          static_cast<uint64_t>(number);
    const Outcome one = play_player(strategy, sessions_of(strategy, settings.sessions), seed);
    total.players += one.players;
    total.unusual += one.unusual;
    total.games += one.games;
    total.wins += one.wins;
  }
  return total;
}

// Each job plays its share in a process of its own and hands back its counts.
bool play_in_jobs(Strategy strategy, const Settings& settings, Outcome& total) {
  std::vector<std::pair<pid_t, int>> jobs;
  for (int job = 0; job < settings.jobs; ++job) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(pipe_ends[0]);
      const Outcome share = play_share(strategy, settings, job);
      std::remove(run_record_path().c_str());
      const bool written = write(pipe_ends[1], &share, sizeof share) == sizeof share;
      _exit(written ? 0 : 1);
    }
    close(pipe_ends[1]);
    jobs.push_back({pid, pipe_ends[0]});
  }
  bool all_played = true;
  for (const auto& [pid, from] : jobs) {
    Outcome share;
    all_played &= read(from, &share, sizeof share) == sizeof share;
    close(from);
    int status = 0;
    all_played &= waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    total.players += share.players;
    total.unusual += share.unusual;
    total.games += share.games;
    total.wins += share.wins;
  }
  return all_played;
}

double error_of(double share, int64_t count) {
  return 1.96 * std::sqrt(share * (1 - share) / static_cast<double>(count));
}

bool read_settings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--players=")) {
      settings.players = std::atoi(argv[i] + 10);
    } else if (argument.starts_with("--sessions=")) {
      settings.sessions = std::atoi(argv[i] + 11);
    } else if (argument.starts_with("--jobs=")) {
      settings.jobs = std::atoi(argv[i] + 7);
    } else if (argument.starts_with("--seed=")) {
      settings.seed = std::strtoull(argv[i] + 7, nullptr, 10);
    } else {
      bool known = false;
      for (const StrategyName& named : strategies)
        if (argument == named.name) {
          settings.chosen.push_back(named.strategy);
          known = true;
        }
      if (!known) return false;
    }
  }
  if (settings.chosen.empty())
    for (const StrategyName& named : strategies) settings.chosen.push_back(named.strategy);
  return settings.players > 0 && settings.sessions > 0 && settings.jobs > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!read_settings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: strategy_simulation [--players=N] [--sessions=N] [--jobs=N] [--seed=N] "
                 "[STRATEGY...]\n");
    return 2;
  }
  std::printf("%d players a strategy, sessions of %d games, seed %llu\n", settings.players,
              session_games, static_cast<unsigned long long>(settings.seed));
  std::printf("%-22s %-9s %-24s %-26s %s\n", "strategy", "sessions", "unusual", "result games won",
              "what the player does");
  for (const Strategy strategy : settings.chosen) {
    Outcome total;
    if (!play_in_jobs(strategy, settings, total) || total.players == 0) {
      std::fprintf(stderr, "strategy_simulation: a job failed\n");
      return 1;
    }
    const StrategyName& named = strategies[static_cast<size_t>(strategy)];
    const double unusual = static_cast<double>(total.unusual) / static_cast<double>(total.players);
    const double won = static_cast<double>(total.wins) / static_cast<double>(total.games);
    char unusual_text[64], won_text[64];
    std::snprintf(unusual_text, sizeof unusual_text, "%lld (%.2f%% +/- %.2f%%)",
                  static_cast<long long>(total.unusual), 100 * unusual,
                  100 * error_of(unusual, total.players));
    std::snprintf(won_text, sizeof won_text, "%.2f%% +/- %.2f%% of %lld", 100 * won,
                  100 * error_of(won, total.games), static_cast<long long>(total.games));
    std::printf("%-22s %-9d %-24s %-26s %s\n", named.name, sessions_of(strategy, settings.sessions),
                unusual_text, won_text, named.description);
    std::fflush(stdout);
  }
  return 0;
}
