#pragma once
// What the backends that run the program on a thread of its own, beside a
// main thread that shows the picture, share (the SDL and Windows ones): the
// display opened or not and its frame time, the tick thread, the system's
// random bytes, the title and the picture handed to the main thread.
//
// The main thread shows the picture only when the program asks. It asks at
// every wait and read of piped input, and before it waits for another
// program's lock on a file, so that what was drawn before is shown at once;
// and when a change has gone a display refresh unasked for while the program
// draws on without waiting (the unpaced walk), so once a refresh at most.
// What a scene or the paced walk's batch of steps draws before its wait is
// asked for once, at the wait. An ask for a picture that did not change
// since the last one asks nothing.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/ticker.h"

namespace platform {

// How the program thread reaches the main thread; any thread may call them.
struct MainThreadRequests {
  void (*show_picture)();  // wakes it to show the picture
  void (*set_title)(const std::string& title);
};

class ThreadedBackend : public Backend {
 public:
  ThreadedBackend(bool display_open, uint64_t refresh_nanoseconds, MainThreadRequests main_thread);

  bool start_display() final { return display_open_; }
  bool can_show(int width, int height) final;
  void start_ticks() final { start_ticker(ticker_); }
  void stop_ticks() final { stop_ticker(ticker_); }
  void set_title(const std::string& title) final;
  StdinRead read_stdin(char* into, size_t size, uint32_t seen) final;
  void wait(uint32_t seen) final;
  void wait_until(uint32_t seen, uint64_t deadline) final;
  uint64_t refresh_nanoseconds() final { return refresh_; }
  bool random_bytes(uint8_t* into, size_t count) final;
  void picture_changed() final;
  bool watches_pictures() const final { return true; }
  void program_held_up() final { ask_for_picture(); }

  // At the end, once the program thread is gone: the tick thread ends.
  void end_ticks() { end_ticker(ticker_); }

 protected:
  // The backend's read of piped standard input, as platform::read_stdin.
  virtual StdinRead read_piped_input(char* into, size_t size, uint32_t seen) = 0;

 private:
  using Clock = std::chrono::steady_clock;

  void ask_for_picture();

  bool display_open_;
  uint64_t refresh_;
  MainThreadRequests main_thread_;
  Ticker ticker_;
  std::optional<uint64_t> asked_version_;           // the picture's version last asked for
  std::optional<Clock::time_point> unasked_since_;  // its first change since
};

}  // namespace platform
