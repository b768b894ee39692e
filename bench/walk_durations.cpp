// Simulates whole walks of the game at chosen paces on the headless backend,
// each at a random time of day, and prints how long they last and on which
// side they end; the histogram of the first pace's walks can be written as a
// PNG picture.
//
// Usage: walk_durations [--walks=N] [--seed=S] [--histogram=FILE.png]
//                       [--range=SECONDS] [PACE...]
// PACE is in steps a second; without one, the program's default pace.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/duration_histogram.h"
#include "bench/walk_simulation.h"
#include "platform/pc_timer.h"
#include "services/clock_random/pace.h"

namespace {

struct Settings {
  int walks = 1000;
  uint64_t seed = 1;
  std::string histogram;
  int range = 40;
  std::vector<int> paces;
};

bool read_number(std::string_view text, uint64_t low, uint64_t high, uint64_t& number) {
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, number);
  return !text.empty() && fault == std::errc{} && stop == end && number >= low && number <= high;
}

bool read_settings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    uint64_t number = 0;
    if (argument.starts_with("--walks=")) {
      if (!read_number(argument.substr(8), 1, 10'000'000, number)) return false;
      settings.walks = static_cast<int>(number);
    } else if (argument.starts_with("--seed=")) {
      if (!read_number(argument.substr(7), 0, UINT64_MAX, settings.seed)) return false;
    } else if (argument.starts_with("--histogram=")) {
      settings.histogram = argument.substr(12);
    } else if (argument.starts_with("--range=")) {
      if (!read_number(argument.substr(8), 1, 3600, number)) return false;
      settings.range = static_cast<int>(number);
    } else if (read_number(argument, 1, clock_random::max_pace, number)) {
      settings.paces.push_back(static_cast<int>(number));
    } else {
      return false;
    }
  }
  if (settings.paces.empty()) settings.paces.push_back(clock_random::default_pace);
  return true;
}

struct PaceFigures {
  std::vector<double> seconds;  // sorted
  int ended_up = 0;
  uint64_t steps = 0;
};

PaceFigures simulate_pace(int pace, const Settings& settings) {
  // The same times of day for every pace: the paces differ only by their rate.
  std::mt19937_64 random(settings.seed);
  std::uniform_int_distribution<uint64_t> time_of_day(0, platform::microseconds_a_day - 1);
  PaceFigures figures;
  for (int i = 0; i < settings.walks; ++i) {
    const walk_sim::WalkResult walk = walk_sim::simulate_walk(pace, time_of_day(random));
    figures.seconds.push_back(walk.seconds);
    figures.ended_up += walk.ended_up ? 1 : 0;
    figures.steps += walk.steps;
  }
  std::sort(figures.seconds.begin(), figures.seconds.end());
  return figures;
}

void print_figures(int pace, const PaceFigures& figures) {
  using walk_sim::percentile;
  const double walks = static_cast<double>(figures.seconds.size());
  const double up = figures.ended_up / walks;
  // About 95% of such simulations land within two standard errors.
  const double error = 2 * std::sqrt(up * (1 - up) / walks);
  std::printf("%9d %8.2f %8.2f %8.2f %8.2f %8.2f %9.0f   %5.1f%% +- %.1f%%\n", pace,
              percentile(figures.seconds, 0.1), percentile(figures.seconds, 0.5),
              percentile(figures.seconds, 0.9), percentile(figures.seconds, 0.99),
              figures.seconds.back(), static_cast<double>(figures.steps) / walks, up * 100,
              error * 100);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!read_settings(argc, argv, settings)) {
    std::fputs(
        "usage: walk_durations [--walks=N] [--seed=S] [--histogram=FILE.png] [--range=SECONDS] "
        "[PACE...]\n",
        stderr);
    return 2;
  }
  clock_random::set_pace(0);
  std::printf("%d walks a pace at random times of day (seed %llu); durations in seconds\n",
              settings.walks, static_cast<unsigned long long>(settings.seed));
  std::printf("%9s %8s %8s %8s %8s %8s %9s   %s\n", "steps/s", "10%", "median", "90%", "99%",
              "longest", "steps", "ended up");
  for (size_t i = 0; i < settings.paces.size(); ++i) {
    const PaceFigures figures = simulate_pace(settings.paces[i], settings);
    print_figures(settings.paces[i], figures);
    std::fflush(stdout);
    if (i == 0 && !settings.histogram.empty()) {
      const std::string title = std::to_string(settings.walks) + " walks at " +
                                std::to_string(settings.paces[i]) +
                                " steps a second, at random times of day";
      if (!walk_sim::write_histogram(settings.histogram, figures.seconds, settings.range, title)) {
        std::fprintf(stderr, "walk_durations: cannot write %s\n", settings.histogram.c_str());
        return 1;
      }
    }
  }
  clock_random::set_pace(0);
  return 0;
}
