#pragma once
// The one interface between the program and the machine underneath it.
//
// The services reach the machine only through this header. Shared parts that
// every backend uses the same way (the framebuffer, the keyboard queue, the
// notification hooks, the wake counter) are concrete here; what differs per
// machine is the abstract Backend, implemented by platform/sdl (the real
// window) and platform/headless (tests).

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/framebuffer.h"
#include "platform/keyboard.h"

namespace platform {

// Local time of day as the PC's clock gives it.
struct TimeOfDay {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
};

// Thrown by Backend::exit on the program's thread to unwind it; the backend has
// already recorded the exit code. Only the program thread's top level catches it.
struct ProgramExit {
  int code;
};

// What each machine provides. Every function is called on the program thread
// unless its comment says otherwise.
class Backend {
 public:
  virtual ~Backend() = default;

  // Display and keyboard set-up at start: false when no display can be opened.
  virtual bool start_display() = 0;

  // Display: whether a 16-colour picture of width x height pixels can be shown.
  virtual bool can_show(int width, int height) = 0;

  // Timer: start calling deliver_tick() 1,193,182 / 65,536 times a second, on a
  // thread of the backend's own. Called once, by the first pause.
  virtual void start_ticks() = 0;

  // Clock: the local time of day.
  virtual TimeOfDay time_of_day() = 0;

  // Bell: one short sound; returns at once.
  virtual void bell() = 0;

  // Console: whether standard input and standard output are the console (a
  // terminal or the null device), as found at start.
  virtual bool stdin_is_console() = 0;
  virtual bool stdout_is_console() = 0;
  // Whether standard output is a terminal (reports on the screen are copied there).
  virtual bool stdout_is_terminal() = 0;
  // Writes one byte to standard output.
  virtual void write_stdout(uint8_t byte) = 0;
  // Reads one line from standard input when it is not the console, without its
  // line end; nothing at its end.
  virtual std::optional<std::string> read_stdin_line() = 0;

  // Waiting: sleeps until wake_count() differs from `seen` (a key, a key-down, a
  // tick or an end request happened). Never spins.
  virtual void wait(uint32_t seen) = 0;

  // End: restores the machine, records the exit code and unwinds the program
  // thread by throwing ProgramExit. The process then exits with `code`.
  [[noreturn]] virtual void exit(int code) = 0;
};

// The backend in use; set once before the program starts.
Backend& backend();
void set_backend(Backend* backend);

// Ends the program with `code` through the backend; never returns.
[[noreturn]] void exit_program(int code);

// The picture the program draws and the backend shows.
Framebuffer& framebuffer();

// The type-ahead queue of PC-style keys.
KeyQueue& key_queue();

// Notification hooks. Each is called on the backend's event or tick thread and
// must only set or clear flags.
using KeyWatchHook = KeyRoute (*)(const KeyDown& key);  // decides where the key goes
using KeyDownHook = void (*)();                         // every key-down, after the watch
using TickHook = void (*)();                            // every timer tick
void set_key_watch_hook(KeyWatchHook hook);
void set_key_down_hook(KeyDownHook hook);
void set_tick_hook(TickHook hook);

// Called by backends. deliver_key_down runs the watch and the key-down hook and
// tells whether the key's character or PC key may enter the queue.
KeyRoute deliver_key_down(const KeyDown& key);
void deliver_key(PcKey key);  // a typed key for the queue
void deliver_tick();

// Requests the end of the program (window closed, SIGTERM): the program thread
// notices it at its next wait or checkpoint and ends through the common end.
void request_quit();
bool quit_requested();
void clear_quit_request();  // a fresh run in the same process (tests)

// The wake counter: bumped by every notification; waits sleep on it.
uint32_t wake_count();
void wake();
std::atomic<uint32_t>& wake_counter();

}  // namespace platform
