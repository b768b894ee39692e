#pragma once
// The system libraries that SDL loads print their own complaints on standard
// error: ALSA's configuration errors when there is no sound card, and the
// Wayland client library's when the display's socket cannot be found. The
// program says what matters itself (a silent bell, SDL's reason for a refused
// display), so these are silenced before SDL loads the library.

namespace platform::sdl {

// Before the audio starts: ALSA's error messages go nowhere.
void quiet_sound_library();

// Before the video starts on Wayland: the client library's log goes nowhere.
void quiet_wayland_library();

}  // namespace platform::sdl
