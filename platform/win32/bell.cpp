/*
 * Plays a generated square wave through the system's wave output, opening the device on the first
 * bell. Each ring queues one of a few headers, which all point at the same sample buffer, so that
 * buffer must stay unchanged while any of them plays. One lock covers the device, headers and
 * samples.
 */
#include "platform/win32/bell.h"

namespace platform::win32 {
namespace {

constexpr int sample_rate = 44100;
constexpr int beep_frequency = 800;
constexpr int beep_milliseconds = 150;
// The silence after each beep, so that two bells in a row are heard as two.
constexpr int gap_milliseconds = 60;
constexpr int16_t beep_level = 6000;

// 6615 samples of tone are followed by 2646 of silence. The wave changes sign every 44100 / 1600,
// or about 27.6, samples: 0 to 27 are high, 28 to 55 low.
std::vector<int16_t> beep_samples() {
  const size_t sounding = sample_rate * beep_milliseconds / 1000;
  std::vector<int16_t> samples(sounding + sample_rate * gap_milliseconds / 1000, 0);
  for (size_t i = 0; i < sounding; ++i) {
    const bool high = (i * beep_frequency * 2 / sample_rate) % 2 == 0;
    samples[i] = high ? beep_level : static_cast<int16_t>(-beep_level);
  }
  return samples;
}

bool open_device(Bell& bell) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = sample_rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = sample_rate * 2;
  if (waveOutOpen(&bell.device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    bell.device = nullptr;
    return false;
  }
  bell.beep = beep_samples();
  return true;
}

// A header whose beep has played (or never was queued), ready to queue again.
WAVEHDR* free_header(Bell& bell) {
  // A prepared header that is not yet done still belongs to the device and must not be touched.
  // When all are in that state the bell is dropped rather than waited for.
  for (WAVEHDR& header : bell.headers) {
    if (header.dwFlags & WHDR_PREPARED) {
      if (!(header.dwFlags & WHDR_DONE)) continue;
      waveOutUnprepareHeader(bell.device, &header, sizeof(header));
    }
    return &header;
  }
  return nullptr;
}

}  // namespace

void ring_bell(Bell& bell) {
  std::lock_guard guard(bell.lock);
  if (bell.unavailable) return;
  if (bell.device == nullptr && !open_device(bell)) {
    bell.unavailable = true;
    return;
  }
  WAVEHDR* header = free_header(bell);
  if (header == nullptr) return;  // enough beeps queued already
  *header = WAVEHDR{};
  header->lpData = reinterpret_cast<LPSTR>(bell.beep.data());
  header->dwBufferLength = static_cast<DWORD>(bell.beep.size() * sizeof(int16_t));
  if (waveOutPrepareHeader(bell.device, header, sizeof(*header)) != MMSYSERR_NOERROR) return;
  waveOutWrite(bell.device, header, sizeof(*header));
}

void close_bell(Bell& bell) {
  std::lock_guard guard(bell.lock);
  if (bell.device == nullptr) return;
  // Reset stops playback and marks the queued headers done. Without it, unpreparing them and
  // closing the device would fail while a beep is still playing.
  waveOutReset(bell.device);
  for (WAVEHDR& header : bell.headers) {
    if (header.dwFlags & WHDR_PREPARED)
      waveOutUnprepareHeader(bell.device, &header, sizeof(header));
  }
  waveOutClose(bell.device);
  bell.device = nullptr;
}

}  // namespace platform::win32
