#include "services/clock_random/pace.h"

namespace clock_random {
namespace {

int steps_per_second = 0;

}  // namespace

void set_pace(int rate) {
  steps_per_second = rate < 0 ? 0 : rate;
}

int pace() {
  return steps_per_second;
}

}  // namespace clock_random
