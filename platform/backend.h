#pragma once
// What a backend implements, and what only backends call. A backend runs the
// program (on a thread of its own or inline), delivers the machine's events
// through the deliver_ functions and catches ProgramExit at the top of the
// program's run (or ends the program where it stands, as the page does). The
// services see none of this (platform/platform.h).

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// The display's frame time when it tells none: 60 Hz.
inline constexpr uint64_t usual_refresh_nanoseconds = 16'666'667;

// The machine's side of each call in platform.h, with the same meaning. A
// backend implements every one. The services make these calls, so each runs
// on the thread that runs the program (the SDL backend's program thread, the
// page's one thread, a headless test's own), except bell() and woken().
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool start_display() = 0;
  virtual bool can_show(int width, int height) = 0;
  virtual void start_ticks() = 0;  // calls deliver_tick() from then on
  virtual void stop_ticks() = 0;   // and none from then until the next start
  virtual TimeOfDay time_of_day() = 0;
  // Also on the thread that delivers keys, when deliver_key finds the queue
  // full: the SDL backend's main (event) thread.
  virtual void bell() = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual bool stdin_is_console() = 0;
  virtual bool stdout_is_console() = 0;
  virtual bool stdout_is_terminal() = 0;
  virtual void write_stdout(uint8_t byte) = 0;
  virtual StdinRead read_stdin(char* into, size_t size, uint32_t seen) = 0;
  virtual void wait(uint32_t seen) = 0;  // returns once wake_count() != seen
  virtual bool random_bytes(uint8_t* into, size_t count) = 0;
  // After every bump of the wake count, on the thread that bumped it, the one
  // that delivered the key, tick or end request (the SDL backend's main, tick
  // and signal threads): a backend whose waits are not on the wake count
  // itself (a read of standard input) wakes them here.
  virtual void woken() {}
  // A backend whose program runs on a thread of its own may keep these: the
  // process's steady clock, and a timed sleep on the wake count.
  virtual uint64_t steady_nanoseconds();
  virtual void wait_until(uint32_t seen, uint64_t deadline);
  // After the picture changed (its version moved on), and before the program
  // is held up outside its waits (another program's lock on a file): a
  // backend that shows the picture only when asked may ask here.
  virtual void picture_changed() {}
  virtual bool watches_pictures() const { return false; }  // true: keeps picture_changed
  virtual void program_held_up() {}
  // A backend whose display tells its refresh rate keeps this.
  virtual uint64_t refresh_nanoseconds() { return usual_refresh_nanoseconds; }
  // Ends the program with `code`. This one throws ProgramExit, for the run's
  // catch; a backend built without exceptions (the page's) ends it in place.
  [[noreturn]] virtual void exit_program(int code);
};

void set_backend(Backend* backend);  // once, before the program starts (on the backend's run)

// Thrown by exit_program to unwind the program; the backend's run catches it.
struct ProgramExit {
  int code;
};

// Runs the program to its end, on the thread that runs it, for a backend's
// run: the code given to exit_program, 0 when the program returns, 1 for a
// failure that nothing caught (said on standard error).
int run_to_end(void (*program)());

// Event delivery, from any of the backend's threads.
KeyRoute deliver_key_down(const KeyDown& key);  // runs the watch: may the key be queued?
void deliver_key(PcKey key);                    // a typed key for the queue (a bell when full)
void deliver_tick();                            // one timer tick
void request_quit();                            // the end was asked for (window closed, signal)

// A threaded backend's wait, on the program thread: sleeps on the wake count
// until it differs from `seen`.
void sleep_until_woken(uint32_t seen);
// The same, or until the steady clock reaches `deadline` (nanoseconds).
void sleep_until_woken_or(uint32_t seen, uint64_t deadline);

void clear_quit_request();  // a fresh run in the same process (tests)

// The player's mute, outside the game (the window's F2, the page's button):
// while set, platform::bell() and a full queue's bell are silent. Any thread.
void set_bell_muted(bool muted);
bool bell_muted();

}  // namespace platform
