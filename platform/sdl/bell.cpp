/*
 * Makes the beep once for each opening of the device and queues it for SDL to play, so that a ring
 * does not wait for the sound. ring_bell starts the subsystem and the device when they are not
 * running; close_quiet_bell stops them, and a later ring starts them afresh. One mutex guards the
 * whole state, as rings and upkeep may come from different threads.
 */
#include "platform/sdl/bell.h"

#include <SDL.h>

#include "platform/sdl/library_messages.h"

namespace platform::sdl {
namespace {

constexpr int beep_frequency = 800;
constexpr auto beep_duration = std::chrono::milliseconds(150);
// The silence queued after each beep, so that two bells in a row are heard
// as two.
constexpr auto beep_gap = std::chrono::milliseconds(60);
constexpr auto quiet_spell = std::chrono::seconds(2);
constexpr int16_t beep_level = 6000;

bool open_device(Bell& bell) {
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  bell.device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (bell.device == 0) return false;
  // The wave is made for the rate obtained, which may differ from the one asked for. At 44100 it
  // has 6615 samples, and the resize adds 2646 zeros of silence.
  bell.beep = square_wave(obtained.freq, beep_frequency, beep_duration);
  bell.beep.resize(bell.beep.size() + static_cast<size_t>(obtained.freq * beep_gap.count() / 1000));
  SDL_PauseAudioDevice(bell.device, 0);
  return true;
}

void close_device(Bell& bell) {
  if (bell.device != 0) SDL_CloseAudioDevice(bell.device);
  bell.device = 0;
  if (bell.audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bell.audio_started = false;
}

bool start_audio(Bell& bell) {
  quiet_sound_library();
  if (!bell.audio_started) bell.audio_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  return bell.audio_started && (bell.device != 0 || open_device(bell));
}

}  // namespace

std::vector<int16_t> square_wave(int rate, int frequency, std::chrono::milliseconds duration) {
  const auto count = static_cast<size_t>(rate * duration.count() / 1000);
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    // Counts half waves from the start: at 44100 and 800, samples 0 to 27 are high and 28 to 55
    // low. Working from the index keeps rounding errors from adding up.
    const bool high = (i * static_cast<size_t>(frequency) * 2 / static_cast<size_t>(rate)) % 2 == 0;
    samples[i] = high ? beep_level : static_cast<int16_t>(-beep_level);
  }
  return samples;
}

void ring_bell(Bell& bell) {
  std::lock_guard guard(bell.lock);
  if (!bell.audio_available) return;
  if (!start_audio(bell)) {
    // The subsystem may run although the device failed to open; this stops it again.
    close_device(bell);
    bell.audio_available = false;  // no device to be had: silent from now on
    return;
  }
  const auto beep_bytes = static_cast<Uint32>(bell.beep.size() * sizeof(int16_t));
  // At 44100 a beep is 18522 bytes: with just that much waiting another is still queued, with more
  // it is dropped.
  if (SDL_GetQueuedAudioSize(bell.device) > beep_bytes) return;
  SDL_QueueAudio(bell.device, bell.beep.data(), beep_bytes);
  bell.last_ring = std::chrono::steady_clock::now();
}

void close_quiet_bell(Bell& bell) {
  std::lock_guard guard(bell.lock);
  if (bell.device == 0 || SDL_GetQueuedAudioSize(bell.device) > 0) return;
  if (std::chrono::steady_clock::now() - bell.last_ring > quiet_spell) close_device(bell);
}

void close_bell(Bell& bell) {
  std::lock_guard guard(bell.lock);
  close_device(bell);
}

}  // namespace platform::sdl
