// A skeleton backend: the starting point for running the game on another
// machine or toolkit. Copy it to platform/<name>/<name>_backend.cpp, give the
// folder the `backend` layer in cmake/layers.cmake (mn_folder_layers), build
// it as a library that links `platform`, and fill in each TODO. It is not part
// of the program; the tests compile it (tests/platform/) so that it keeps up
// with platform/backend.h.
//
// WHAT A BACKEND MUST PROVIDE
//   - Every pure function of platform::Backend (platform/backend.h). This one
//     derives from platform::ThreadedBackend (platform/threaded_backend.h),
//     which already gives the display's state, the tick thread, the waits on
//     the wake count, piped input's waits, the system's random bytes, the
//     title's and the picture's hand-over to the main thread; what is left
//     is below: the local time of day, the bell, the standard streams and the
//     read of piped input.
//   - platform::set_backend before the program starts, and the program run
//     through platform::run_to_end, which catches platform::ProgramExit.
//   - The machine's events: platform::deliver_key_down for every key going
//     down (and platform::deliver_key with its PC key when that answers
//     KeyRoute::to_queue), platform::request_quit when the user closes the
//     window. The PC keys come from the shared table (platform/key_table.h,
//     table_key), the typed character from the toolkit's own text event.
//   - The picture: platform::framebuffer() shown whenever its version()
//     changes and the program asks (show_picture below), laid out with
//     platform/picture_layout.h and scaled with platform/picture_scaling.h,
//     only where update_copy says it changed.
//   - A program entry in program/ (as main.cpp and win32_main.cpp are) that
//     hands its arguments to program::run_command and runs this backend.
//
// LIMITATIONS
//   - As it stands it opens no window: start_display answers false, so the
//     game stops with "Error during run-time initialization", as with no
//     display. Nothing is drawn, no key is read, the bell is silent.
//   - A backend whose program cannot run on a thread of its own (the page's
//     one thread) derives from platform::Backend instead and gives its own
//     waits, steady clock and exit_program (platform/web/).
//
// DEPENDENCIES
//   - The C++20 standard library and the `platform` library only. A real
//     backend adds its toolkit (SDL2 for platform/sdl/, the Win32 API for
//     platform/win32/), linked by its own library alone.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/threaded_backend.h"

namespace platform::skeleton {
namespace {

// The main thread's loop: it sleeps until the program asks for something or
// ends, never waking on a timer of its own.
struct MainLoop {
  std::mutex mutex;
  std::condition_variable woken;
  bool picture_asked = false;
  bool program_ended = false;
};
MainLoop main_loop;

void show_picture() {
  const std::lock_guard lock(main_loop.mutex);
  main_loop.picture_asked = true;
  main_loop.woken.notify_one();
}

void set_window_title(const std::string&) {
  // TODO: hand the title to the window (on the main thread, as show_picture).
}

void run_main_loop() {
  std::unique_lock lock(main_loop.mutex);
  for (;;) {
    main_loop.woken.wait(lock, [] { return main_loop.picture_asked || main_loop.program_ended; });
    if (main_loop.program_ended) return;
    main_loop.picture_asked = false;
    // TODO: show platform::framebuffer() where update_copy says it changed,
    // and read the toolkit's events: keys through deliver_key_down and
    // deliver_key, a closed window through request_quit.
  }
}

class SkeletonBackend final : public ThreadedBackend {
 public:
  explicit SkeletonBackend(bool display_open)
      : ThreadedBackend(display_open, usual_refresh_nanoseconds, {show_picture, set_window_title}) {
  }

  TimeOfDay time_of_day() override {
    // TODO: the machine's local time, to the microsecond if it has one.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    if (std::tm* found = std::localtime(&seconds)) local = *found;
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) %
        std::chrono::seconds(1);
    const auto within_second = static_cast<int>(micros.count());
    return {local.tm_hour, local.tm_min, local.tm_sec, within_second / 10'000,
            within_second % 10'000};
  }
  void bell() override {
    // TODO: a short 800 Hz beep, queued, never holding the caller up.
  }
  // TODO: a terminal or the null device counts as the console; a file, a
  // pipe or a socket does not.
  bool stdin_is_console() override { return true; }
  bool stdout_is_console() override { return true; }
  bool stdout_is_terminal() override { return false; }
  void write_stdout(uint8_t byte) override { std::fputc(byte, stdout); }

 private:
  StdinRead read_piped_input(char*, size_t, uint32_t) override {
    // TODO: read what standard input has, or wait for it until the wake
    // count moves on from `seen` (woken() may end such a wait).
    return {StdinStatus::end, 0};
  }
};

}  // namespace

// Runs `program` on a thread of its own and the main loop on this one, and
// gives the program's exit code.
int run(void (*program)()) {
  const bool display_open = false;  // TODO: open the window here
  SkeletonBackend backend(display_open);
  platform::set_backend(&backend);
  std::atomic<int> exit_code{0};
  std::thread program_thread([&] {
    exit_code.store(run_to_end(program));
    const std::lock_guard lock(main_loop.mutex);
    main_loop.program_ended = true;
    main_loop.woken.notify_one();
  });
  run_main_loop();
  program_thread.join();
  backend.end_ticks();
  platform::set_backend(nullptr);
  return exit_code.load();
}

}  // namespace platform::skeleton
