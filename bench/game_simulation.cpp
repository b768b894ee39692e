// Whole games of the real game on the headless backend, played by someone who
// chooses up or down at random, to check that guessing wins half the games.
// The clock is virtual: it starts at a random time of day, follows the
// headless timer's ticks through the pauses and moves on by one step's time
// at every reading of the walk (a step at the set pace, or the measured cost
// of an unpaced step). Every game is recorded through the game's own record;
// the figures are read back from it.
//
// Usage: game_simulation [--games=N] [--jobs=N] [--seed=N] [--random=SOURCE] [--sessions=N]
//                        [--record=FILE]
//   --games   how many games (default 10000)
//   --jobs    how many processes play them, each its share, all appending to
//             the one record (default 1)
//   --seed    the seed of the player's choices, delays and the start time (default 1)
//   --random  where the walk's draws come from: clock (the generator, the
//             default) or kernel (the kernel's random bytes, as --random=kernel)
//   --sessions  play the games in declared sessions of N, each a run of its
//             own that declares it at its start, as --session=N does (the
//             games then draw from seeds of the random bytes; default: none)
//   --record  keep the record in FILE (default: a temporary file, removed)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "platform/kernel_random.h"
#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/chance.h"
#include "services/record/record.h"
#include "services/record/record_reader.h"
#include "tests/support/fresh_run.h"

namespace {

constexpr uint64_t microseconds_a_day = 86'400'000'000;
constexpr platform::PcKey enter{13, 0};

struct Settings {
  int games = 10'000;
  int jobs = 1;
  uint64_t seed = 1;
  bool kernel = false;
  int session_length = 0;
  std::string record_file;
};

bool read_settings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--games=")) {
      settings.games = std::atoi(argv[i] + 8);
    } else if (argument.starts_with("--jobs=")) {
      settings.jobs = std::atoi(argv[i] + 7);
    } else if (argument.starts_with("--seed=")) {
      settings.seed = std::strtoull(argv[i] + 7, nullptr, 10);
    } else if (argument == "--random=clock" || argument == "--random=kernel") {
      settings.kernel = argument == "--random=kernel";
    } else if (argument.starts_with("--sessions=")) {
      settings.session_length = std::atoi(argv[i] + 11);
    } else if (argument.starts_with("--record=") && argument.size() > 9) {
      settings.record_file = argv[i] + 9;
    } else {
      return false;
    }
  }
  return settings.games > 0 && settings.jobs > 0 && settings.jobs <= settings.games &&
         settings.session_length >= 0;
}

// The player: whenever the program waits with nothing typed, the next answer
// comes after a short, random delay: a choice, then the replay question's
// answer, "p" until the last game and "q" after it.
struct Player {
  std::mt19937_64 random;
  int games;
  int answers = 0;
  uint64_t next_answer_tick = 0;
};

void answer_when_waiting(platform::headless::HeadlessBackend& backend, Player& player) {
  if (backend.ticks() < player.next_answer_tick || !platform::key_queue().empty()) return;
  const bool choice = player.answers % 2 == 0;
  const bool last = player.answers / 2 + 1 >= player.games;
  const char letter = choice ? (player.random() % 2 == 0 ? 'u' : 'd') : (last ? 'q' : 'p');
  const uint64_t at = backend.ticks() + 1 + player.random() % 36;
  backend.type_at(at, platform::PcKey{static_cast<uint8_t>(letter), 0});
  backend.type_at(at + 1, enter);
  player.next_answer_tick = at + 2;
  ++player.answers;
}

// A share with its 95% interval, in percent.
void print_share(const char* what, int64_t count, int64_t total) {
  const double share = static_cast<double>(count) / static_cast<double>(total);
  const double error = 1.96 * std::sqrt(share * (1.0 - share) / static_cast<double>(total));
  std::printf("%-28s %7lld of %lld: %5.2f%% +/- %.2f%%\n", what, static_cast<long long>(count),
              static_cast<long long>(total), 100.0 * share, 100.0 * error);
}

// The chance that a fair coin lands at least as far from half as `count`.
int64_t percentile(std::vector<int64_t> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

void print_figures(const std::vector<record::GameLine>& games) {
  int64_t tops = 0, wins = 0, up_chosen = 0, up_wins = 0;
  std::vector<int64_t> steps, milliseconds;
  for (const record::GameLine& game : games) {
    tops += game.end > 0;
    wins += game.won;
    up_chosen += game.chosen == record::Direction::up;
    up_wins += game.chosen == record::Direction::up && game.won;
    steps.push_back(game.steps);
    milliseconds.push_back(game.walk_milliseconds);
  }
  const auto total = static_cast<int64_t>(games.size());
  print_share("walks ending at the top", tops, total);
  print_share("games won", wins, total);
  print_share("won, choosing up", up_wins, up_chosen);
  print_share("won, choosing down", wins - up_wins, total - up_chosen);
  std::printf("steps of a walk: median %lld, 90th percentile %lld, longest %lld\n",
              static_cast<long long>(percentile(steps, 0.5)),
              static_cast<long long>(percentile(steps, 0.9)),
              static_cast<long long>(percentile(steps, 1.0)));
  const double top_chance = record::chance_as_far_from_half(tops, total);
  const double win_chance = record::chance_as_far_from_half(wins, total);
  std::printf("a fair coin is this far from half: ends %.3f, wins %.3f (two-sided)\n", top_chance,
              win_chance);
  std::printf("%s\n", top_chance >= 0.05 && win_chance >= 0.05
                          ? "50% lies inside the 95% intervals: guessing wins half the games."
                          : "50% lies OUTSIDE a 95% interval: the walk favours a side.");
}

// Plays `games` games in one run with the record in `record_file`, the
// first `declared` of them a declared session.
void play_run(int games, int declared, uint64_t seed, bool kernel, const std::string& record_file) {
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  clock_random::set_pace(clock_random::default_pace);
  if (kernel) clock_random::set_random_source(clock_random::RandomSource::kernel);
  // The seeds of a declared session's games come from the machine's bytes.
  if (kernel || declared > 0) backend.take_random_bytes_from(platform::read_kernel_random);
  Player player{std::mt19937_64(seed), games};
  // The time of day runs with the virtual time, from a random moment.
  backend.run_clock_from(player.random() % microseconds_a_day);
  backend.set_wait_observer([&backend, &player] { answer_when_waiting(backend, player); });
  record::reset_session();
  record::keep_in(record_file);
  platform::headless::run([declared] {
    if (declared > 0) record::declare_session(declared);
    lifecycle::program_start(game::module());
  });
}

// Plays `games` games, in declared sessions of `session_length` when it is
// given, each session a run of its own.
void play_games(int games, uint64_t seed, bool kernel, int session_length,
                const std::string& record_file) {
  if (session_length == 0) {
    play_run(games, 0, seed, kernel, record_file);
    return;
  }
  for (int played = 0; played < games; played += session_length) {
    const int run = std::min(session_length, games - played);
    play_run(run, run, seed * 1'000'003 + static_cast<uint64_t>(played), kernel, record_file);
  }
}

// Each job plays its share in a process of its own.
bool play_in_jobs(const Settings& settings, const std::string& record_file) {
  std::vector<pid_t> jobs;
  for (int job = 0; job < settings.jobs; ++job) {
    const int games = settings.games / settings.jobs + (job < settings.games % settings.jobs);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      play_games(games, settings.seed * 1000 + static_cast<uint64_t>(job), settings.kernel,
                 settings.session_length, record_file);
      _exit(0);
    }
    jobs.push_back(pid);
  }
  bool all_played = true;
  for (pid_t pid : jobs) {
    int status = 0;
    all_played &= waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return all_played;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!read_settings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: game_simulation [--games=N] [--jobs=N] [--seed=N] [--random=SOURCE] "
                 "[--sessions=N] [--record=FILE]\n");
    return 2;
  }
  std::string record_file = settings.record_file;
  char directory[] = "/tmp/game_simulation_XXXXXX";
  if (record_file.empty()) {
    if (mkdtemp(directory) == nullptr) return 1;
    record_file = std::string(directory) + "/record.csv";
  }

  const bool played = play_in_jobs(settings, record_file);
  const record::RecordRead read = record::read_record(record_file);
  if (settings.record_file.empty()) {
    unlink(record_file.c_str());
    rmdir(directory);
  }
  std::printf(
      "%zu games in %d jobs, pace %d steps a second (0: unpaced), draws of the %s, choices at "
      "random, seed %llu\n",
      read.games.size(), settings.jobs, clock_random::default_pace,
      settings.kernel ? "kernel's random bytes" : "clock-seeded generator",
      static_cast<unsigned long long>(settings.seed));
  if (!played || read.games.empty() || read.damaged_lines > 0) {
    std::fprintf(stderr, "game_simulation: the record holds %zu games and %d damaged lines\n",
                 read.games.size(), read.damaged_lines);
    return 1;
  }
  print_figures(read.games);
  return 0;
}
