#pragma once
// The bell: a short square-wave beep through SDL's audio queue. SDL's audio
// and its device are started at the first beep and stopped again once they
// have been quiet for a while, so that an idle program keeps no audio stream
// or audio threads running, and an end is not held up by their stop. Without
// a working audio device the bell is silent.

#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::sdl {

struct Bell {
  std::mutex lock;
  bool audio_available = false;  // SDL's audio may be tried (a display is open)
  bool audio_started = false;    // SDL's audio subsystem runs
  SDL_AudioDeviceID device = 0;
  std::vector<int16_t> beep;  // one beep and its trailing silence at the device's rate
  std::chrono::steady_clock::time_point last_ring;
};

// One square-wave beep of `frequency` hertz lasting `duration` at `rate`
// samples a second.
std::vector<int16_t> square_wave(int rate, int frequency, std::chrono::milliseconds duration);

// Any thread: one beep; returns at once. A beep while more than one is still
// waiting to play is dropped, so that a held key cannot queue minutes of sound.
void ring_bell(Bell& bell);

// Main thread, between events: stops the device and SDL's audio after a quiet spell.
void close_quiet_bell(Bell& bell);

// At the end.
void close_bell(Bell& bell);

}  // namespace platform::sdl
