#pragma once
// Waking the main thread from the others through SDL's event queue: when the
// program has ended, when the picture changed since it was last shown, and
// when the window's title is to change.
// The main thread sleeps between events and shows the picture only when
// asked, so this is how a new picture gets shown without the main thread
// polling for it.

#include <SDL_events.h>

#include <cstdint>
#include <optional>

namespace platform::sdl {

enum class MainWake : Sint32 { picture_changed, program_ended, title_changed };

// Any thread.
void wake_main_thread(MainWake reason);

// Any thread: wakes the main thread if the picture changed since it was last
// shown; one wake-up at a time is waiting in the queue.
void request_presentation();

// Main thread: which of these wake-ups `event` is (and takes it); nothing
// for any other event.
std::optional<MainWake> take_main_wake(const SDL_Event& event);

// Main thread: the framebuffer version now on the screen.
void note_presented(uint64_t version);

}  // namespace platform::sdl
