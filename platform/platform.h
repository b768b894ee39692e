#pragma once
// What the services may ask of the machine. Every call runs on the program
// thread and goes to the backend in use (platform/backend.h); nothing here
// names a backend.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/keyboard.h"

namespace platform {

// Local time of day as the PC's clock gives it.
struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
  // 0 to 9,999: the time within the hundredth, for a clock finer than that.
  int microseconds = 0;
};

bool start_display();                  // display and keyboard set-up at start; false: none
bool can_show(int width, int height);  // whether a 16-colour picture of that size can be shown
// The picture the program draws and the backend shows.
extern Framebuffer the_framebuffer;
inline Framebuffer& framebuffer() {
  return the_framebuffer;
}
// After each drawing operation: marks the picture changed, for the backend
// to show. Inline, as a replay draws hundreds of millions of times: only a
// backend that watches the picture's changes is told of each.
extern bool backend_watches_pictures;
void tell_backend_picture_changed();
inline void picture_changed() {
  the_framebuffer.mark_changed();
  if (backend_watches_pictures) tell_backend_picture_changed();
}

KeyQueue& key_queue();  // the type-ahead queue of PC-style keys
// Notification hooks, called on the backend's event or tick thread; each may
// only set or clear flags.
using KeyWatchHook = KeyRoute (*)(const KeyDown& key);  // decides where a key goes
using KeyDownHook = void (*)();                         // every key-down, after the watch
using TickHook = void (*)();                            // every timer tick
void set_key_watch_hook(KeyWatchHook hook);
void set_key_down_hook(KeyDownHook hook);
void set_tick_hook(TickHook hook);

// The 1,193,182 / 65,536 Hz tick runs only between these two, which a timed
// pause calls: nothing else counts ticks, so a wait for a key alone costs no
// wake-ups. The ticks keep the phase of the first start, as the PC's timer
// that never stopped did.
void start_ticks();
void stop_ticks();
TimeOfDay time_of_day();  // the local time of day
void bell();              // one short sound; returns at once
// The window's title, outside the picture; the picture is not changed.
void set_title(const std::string& title);

bool stdin_is_console();    // standard input is a terminal or the null device (found at start)
bool stdout_is_console();   // the same for standard output
bool stdout_is_terminal();  // standard output is a terminal: screen reports are copied there
void write_stdout(uint8_t byte);
// Standard input when it is not the console, read as it comes. The read waits
// until standard input has bytes (up to `size` of them are put in `into`),
// has ended, or wake_count() differs from `seen` (a key, a break, an end
// request): the caller looks at what woke it and reads again.
enum class StdinStatus { bytes, end, woken };
struct StdinRead {
  StdinStatus status = StdinStatus::end;
  size_t count = 0;  // bytes put in `into`
};
StdinRead read_stdin(char* into, size_t size, uint32_t seen);

// The wake count, bumped by every key, key-down, tick and end request, after
// whatever it announces is in place.
extern std::atomic<uint32_t> wakes;
inline uint32_t wake_count() {
  return wakes.load(std::memory_order_acquire);
}
void wait(uint32_t seen);  // sleeps until wake_count() differs from `seen`; never spins

// A steady time in nanoseconds from an arbitrary start: it never goes back
// and does not follow changes of the time of day.
uint64_t steady_nanoseconds();
// Sleeps until wake_count() differs from `seen` or steady_nanoseconds()
// reaches `deadline`, whichever comes first; never spins.
void wait_until(uint32_t seen, uint64_t deadline);

// The time between two pictures on the display, in nanoseconds: what a
// picture that moves is shown at most once in. 60 a second when the display
// does not say.
uint64_t refresh_nanoseconds();

// Fills `into` with `count` random bytes from the machine's own source (the
// kernel's, the browser's); false when it gives none.
[[nodiscard]] bool random_bytes(uint8_t* into, size_t count);

bool quit_requested();  // the window was closed or the process told to end
// Ends the program: unwinds the program thread to the backend's run, which
// tidies up and hands `code` to the process entry (the page's program ends
// where it stands, and the page is told the code). Never returns.
[[noreturn]] void exit_program(int code);

}  // namespace platform
