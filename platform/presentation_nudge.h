#pragma once
// When a backend whose presenter shows the picture only when asked asks it
// from a clock reading. The unpaced walk draws without waiting and reads the
// clock at every step: from there the presenter is asked to show the
// picture, at most once a display refresh. (Every wait asks too, the paced
// walk's between its batches among them.)

#include <chrono>
#include <cstdint>

namespace platform {

struct PresentationNudge {
  std::chrono::nanoseconds interval;  // the display's frame time
  std::chrono::steady_clock::time_point last;

  explicit PresentationNudge(uint64_t refresh_nanoseconds)
      : interval(static_cast<std::chrono::nanoseconds::rep>(refresh_nanoseconds)) {}

  // Whether to ask now (program thread).
  bool due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < interval) return false;
    last = now;
    return true;
  }
};

}  // namespace platform
