/*
 * Makes a random walk go the way a test plans by choosing the time that each clock reading
 * returns. A reading takes the next direction from the plan, then moves the time on by hundredths
 * until a trial reseed and draw gives that direction. The trial puts the generator's state back,
 * so the walk's own reseed starts from the same state.
 */
#include "tests/game/steering_clock.h"

#include <memory>

#include "services/clock_random/clock_random.h"

namespace game_test {
namespace {

platform::TimeOfDay time_of(int hundredths) {
  return {hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
}

float reading_of(int hundredths) {
  return static_cast<float>(hundredths) / 100.0f;
}

// The draw that a reading would give now, without changing the generator.
Direction draw_after(int hundredths) {
  const clock_random::RandomState saved = clock_random::random_state();
  clock_random::reseed_random(static_cast<double>(reading_of(hundredths)));
  const float roll = clock_random::next_random();
  clock_random::random_state() = saved;
  return roll >= 0.5f ? Direction::up : Direction::down;
}

}  // namespace

void steer_walk(platform::headless::HeadlessBackend& backend, DirectionPlan plan) {
  struct Steering {
    DirectionPlan plan;
    int step = 0;
    int hundredths = 12 * 360000;
  };
  auto steering = std::make_shared<Steering>(Steering{std::move(plan)});
  backend.set_clock([steering] {
    // The time is not moved on after a match, so the next search starts at the same hundredth and
    // successive readings may be equal.
    const Direction wanted = steering->plan(steering->step++);
    while (draw_after(steering->hundredths) != wanted) ++steering->hundredths;
    return time_of(steering->hundredths);
  });
}

DirectionPlan always(Direction direction) {
  return [direction](int) { return direction; };
}

DirectionPlan pattern(std::vector<Direction> steps) {
  return [steps = std::move(steps)](int step) { return steps[step % steps.size()]; };
}

}  // namespace game_test
