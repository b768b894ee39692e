// --verify's replay of a game through the game's own walk, side by side with
// its floor: a minimal loop that replays the same games with nothing but the
// walk's arithmetic (the clock's count, the reseed from the timer's reading,
// the 24-bit generator's step, the position) and one pixel written a step.
// Both replay the same games in the same run; each checks every end and step
// count against the game's line.
//
// Usage: replay_bench [--record=FILE] [--games=N] [benchmark options]
//   --record  replay the replayable games of a record (game_simulation's, say)
//   --games   without a record: this many games of random start (default 200),
//             each played once through the game's replay to learn its end
//
// At the end it prints the two sides' time a step (the medians, with
// --benchmark_repetitions) and their ratio. Callgrind counts the instructions
// of each side (each function's inclusive count over the steps replayed,
// which the program prints):
//   valgrind --tool=callgrind --toggle-collect='*replay_games_*'
//            build/replay_bench --benchmark_min_time=0.000001 --record=FILE
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay.h"
#include "platform/pc_timer.h"
#include "platform/platform.h"
#include "services/clock_random/walk_clock.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record_reader.h"
#include "tests/support/fresh_run.h"

namespace {

std::vector<record::GameLine> games;
int64_t steps_of_games = 0;

// The seed's bits 8 to 23 that the timer's reading at `tick` reseeds: the
// reading in seconds to the hundredth, single precision, as a double's bits.
uint32_t reseed_word(int64_t tick) {
  const uint64_t hundredths =
      static_cast<uint64_t>(tick) * platform::timer_divisor * 100 / platform::timer_hertz;
  const double value = static_cast<double>(static_cast<float>(hundredths) / 100.0f);
  uint64_t pattern = 0;
  std::memcpy(&pattern, &value, sizeof pattern);
  return static_cast<uint32_t>(((pattern >> 32) ^ (pattern >> 48)) & 0xFFFF) << 8;
}

// The floor: one game's walk with the game's arithmetic alone. Returns
// whether it ends as the line says.
bool floor_follows(const record::GameLine& line, platform::Framebuffer& picture) {
  const int64_t count_a_tick = int64_t{line.pace} * platform::timer_divisor;
  int64_t tick = line.clock.start.tick;
  int64_t count = line.clock.start.phase;
  uint32_t word = reseed_word(tick);
  uint32_t seed = static_cast<uint32_t>(line.clock.seed_low);
  const std::vector<clock_random::WalkClockReread>& rereads = line.clock.rereads;
  size_t next_reread = 0;
  int64_t reread_step = rereads.empty() ? INT64_MAX : rereads[0].step;
  int position = 0;
  int64_t step = 1;
  for (;;) {
    seed = ((word | (seed & 0xFF)) * 0xFD43FD + 0xC39EC3) & 0xFFFFFF;
    const bool up = seed >= 0x800000;  // seed / 2^24 >= 0.5
    position += up ? 1 : -1;
    picture.set(470, 240 - position, up ? 10 : 11);
    if (position == 200 || position == -200 || step > line.steps) break;
    ++step;
    count += platform::timer_hertz;
    if (count >= count_a_tick) {
      tick = (tick + count / count_a_tick) % clock_random::ticks_a_day;
      count %= count_a_tick;
      word = reseed_word(tick);
    }
    if (step == reread_step) {
      tick = rereads[next_reread].read.tick;
      count = rereads[next_reread].read.phase;
      word = reseed_word(tick);
      reread_step = ++next_reread < rereads.size() ? rereads[next_reread].step : INT64_MAX;
    }
  }
  const bool won = (position == 200) == (line.chosen == record::Direction::up);
  return position == line.end && won == line.won && step == line.steps;
}

// The two sides' loops over every game, named for callgrind's --toggle-collect.
[[gnu::noinline]] bool replay_games_floor() {
  platform::Framebuffer& picture = platform::framebuffer();
  bool all = true;
  for (const record::GameLine& line : games) all = floor_follows(line, picture) && all;
  return all;
}

[[gnu::noinline]] bool replay_games_through_the_game() {
  bool all = true;
  for (const record::GameLine& line : games)
    all = game::follows(line, game::replay_unseen(line)) && all;
  return all;
}

void begin_replays() {
  test_support::fresh_run();
  game::begin_unseen_replays();
}

// Games of random start, each played once through the game's replay.
void make_games(int count) {
  begin_replays();
  std::mt19937_64 random(1);
  for (int tries = 0; static_cast<int>(games.size()) < count && tries < 10 * count; ++tries) {
    record::GameLine line;
    line.clock.replayable = true;
    line.pace = 9'000;
    line.clock.start.tick = static_cast<int64_t>(random() % clock_random::ticks_a_day);
    line.clock.start.phase = static_cast<int64_t>(random() % (uint64_t{9'000} * 65'536));
    line.clock.seed_low = static_cast<int>(random() % 256);
    line.chosen = random() % 2 == 0 ? record::Direction::up : record::Direction::down;
    line.steps = 10'000'000;  // the longest walk taken
    line.walk_milliseconds = line.steps * 1000 / line.pace + 1;
    const game::ReplayedWalk walked = game::replay_unseen(line);
    if (walked.end == 0) continue;
    line.end = walked.end;
    line.won = walked.won;
    line.steps = walked.steps;
    line.walk_milliseconds = line.steps * 1000 / line.pace + 1;
    games.push_back(line);
  }
}

bool read_games(const std::string& path) {
  const record::RecordRead read = record::read_record(path);
  if (read.status != record::ReadStatus::read) {
    std::fprintf(stderr, "replay_bench: cannot read %s\n", path.c_str());
    return false;
  }
  for (const record::GameLine& line : read.games)
    if (line.clock.replayable) games.push_back(line);
  return true;
}

void count_steps(benchmark::State& state) {
  state.counters["games"] = static_cast<double>(games.size());
  state.counters["steps"] = static_cast<double>(steps_of_games);
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(steps_of_games),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReplayFloor(benchmark::State& state) {
  begin_replays();
  for (auto _ : state)
    if (!replay_games_floor()) state.SkipWithError("a game does not end as recorded");
  count_steps(state);
}
BENCHMARK(BM_ReplayFloor)->Unit(benchmark::kMillisecond);

void BM_ReplayThroughTheGame(benchmark::State& state) {
  begin_replays();
  for (auto _ : state)
    if (!replay_games_through_the_game()) state.SkipWithError("a game does not end as recorded");
  count_steps(state);
}
BENCHMARK(BM_ReplayThroughTheGame)->Unit(benchmark::kMillisecond);

// The console's report, noting each side's time a step as it goes: the
// median's when the runs are repeated, else the run's.
class StepTimes : public benchmark::ConsoleReporter {
 public:
  StepTimes() : benchmark::ConsoleReporter(OO_None) {}

  double floor_step = 0;
  double game_step = 0;

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      const auto per_step = run.counters.find("per_step");
      if (per_step == run.counters.end()) continue;
      const std::string name = run.run_name.function_name;
      // nanoseconds: the counter is in seconds a step
      const double step = per_step->second.value * 1e9;
      if (name == "BM_ReplayFloor" && (median || floor_step == 0)) floor_step = step;
      if (name == "BM_ReplayThroughTheGame" && (median || game_step == 0)) game_step = step;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string record_file;
  int game_count = 200;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--record=")) {
      record_file = argv[i] + 9;
    } else if (argument.starts_with("--games=")) {
      game_count = std::atoi(argv[i] + 8);
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!record_file.empty() ? !read_games(record_file) : (make_games(game_count), false)) return 1;
  if (games.empty()) {
    std::fprintf(stderr, "replay_bench: no games to replay\n");
    return 1;
  }
  for (const record::GameLine& line : games) steps_of_games += line.steps;
  std::printf("%zu games, %lld steps\n", games.size(), static_cast<long long>(steps_of_games));
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
  StepTimes step_times;
  benchmark::RunSpecifiedBenchmarks(&step_times);
  benchmark::Shutdown();
  if (step_times.floor_step > 0 && step_times.game_step > 0)
    std::printf("a step: %.2f ns through the game, %.2f ns the floor: %.1f x the floor\n",
                step_times.game_step, step_times.floor_step,
                step_times.game_step / step_times.floor_step);
  return 0;
}
