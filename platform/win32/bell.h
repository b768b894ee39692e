#pragma once
// The bell: a short 800 Hz beep through the system's wave output (winmm),
// queued so that it never holds the program up; two bells in a row are heard
// as two. Without an audio device the bell is silent and nothing fails.

#include <windows.h>
// The wave output needs the system's types first.
#include <mmsystem.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::win32 {

struct Bell {
  std::mutex lock;
  HWAVEOUT device = nullptr;
  bool unavailable = false;          // opening failed once: silent from then on
  std::vector<int16_t> beep;         // the beep and the silence after it
  std::array<WAVEHDR, 4> headers{};  // beeps queued at once, at most
};

// Any thread; returns at once.
void ring_bell(Bell& bell);
// At the end: stops what still plays and closes the device.
void close_bell(Bell& bell);

}  // namespace platform::win32
