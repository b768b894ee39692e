// The cost of the walk's random decision: a clock reading, a reseed and a
// draw, on the headless backend with a clock that advances a hundredth a call;
// and a draw of the kernel's source, its bytes from the kernel itself.

#include <benchmark/benchmark.h>

#include "platform/kernel_random.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/random_source.h"
#include "tests/support/fresh_run.h"

namespace {

void advancing_clock(platform::headless::HeadlessBackend& backend) {
  backend.set_clock([hundredths = 0]() mutable {
    const int n = hundredths++ % 8'640'000;
    return platform::TimeOfDay{n / 360'000, n / 6'000 % 60, n / 100 % 60, n % 100};
  });
}

void clock_reading(benchmark::State& state) {
  advancing_clock(test_support::fresh_run());
  for (auto _ : state) benchmark::DoNotOptimize(clock_random::seconds_since_midnight());
}
BENCHMARK(clock_reading);

void reseed_and_draw(benchmark::State& state) {
  test_support::fresh_run();
  double reading = 43200.5;
  for (auto _ : state) {
    clock_random::reseed_random(reading);
    benchmark::DoNotOptimize(clock_random::next_random());
    reading += 1.0 / 128;
  }
}
BENCHMARK(reseed_and_draw);

void decision(benchmark::State& state) {
  advancing_clock(test_support::fresh_run());
  for (auto _ : state) {
    clock_random::reseed_random(clock_random::seconds_since_midnight());
    benchmark::DoNotOptimize(clock_random::next_random());
  }
}
BENCHMARK(decision);

void kernel_draw(benchmark::State& state) {
  test_support::fresh_run().take_random_bytes_from(platform::read_kernel_random);
  clock_random::set_random_source(clock_random::RandomSource::kernel);
  for (auto _ : state) benchmark::DoNotOptimize(clock_random::next_random());
  clock_random::set_random_source(clock_random::RandomSource::generator);
}
BENCHMARK(kernel_draw);

// One refill of the source's buffer: a system call for 4,095 bytes.
void kernel_refill(benchmark::State& state) {
  uint8_t bytes[4095];
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::read_kernel_random(bytes, sizeof bytes));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(kernel_refill);

}  // namespace

BENCHMARK_MAIN();
