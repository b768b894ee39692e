#pragma once
// When a backend whose presenter sleeps while the picture stands still asks
// it to look again. The walk draws without waiting, or between waits for its
// paced steps, and reads the clock at every step: from there the presenter is
// asked to look at the picture, at most once a tick's time. Once the picture
// moves, the presenter shows it at every display refresh on its own; this
// only wakes it when the picture had stood still.

#include <chrono>

#include "platform/pc_timer.h"

namespace platform {

struct PresentationNudge {
  std::chrono::steady_clock::time_point last;

  // Whether to ask now (program thread).
  bool due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < tick_offset(1)) return false;
    last = now;
    return true;
  }
};

}  // namespace platform
