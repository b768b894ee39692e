#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl/bell.h"
#include "platform/sdl/console.h"
#include "platform/sdl/display_stall.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_title.h"
#include "platform/sdl/x11_errors.h"
#include "platform/threaded_backend.h"

namespace platform::sdl {
namespace {

// The walk reads the clock at every step: the local time of a whole second is
// worked out once (localtime_r costs as much as the rest of a step) and only
// the fraction of the second is taken afresh.
struct LocalClock {
  std::time_t second = -1;
  std::tm local{};
};

TimeOfDay local_time_of_day(LocalClock& clock) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  if (seconds != clock.second) {
    localtime_r(&seconds, &clock.local);
    clock.second = seconds;
  }
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const int within_second = static_cast<int>(micros % 1'000'000);
  return {clock.local.tm_hour, clock.local.tm_min, clock.local.tm_sec, within_second / 10'000,
          within_second % 10'000};
}

class SdlBackend final : public ThreadedBackend {
 public:
  SdlBackend(bool display_open, Bell& bell, std::chrono::microseconds refresh_period)
      : ThreadedBackend(display_open,
                        static_cast<uint64_t>(std::chrono::nanoseconds(refresh_period).count()),
                        {request_presentation, request_title}),
        bell_(bell),
        stdin_console_(is_console(STDIN_FILENO)),
        stdout_console_(is_console(STDOUT_FILENO)),
        stdout_terminal_(isatty(STDOUT_FILENO) == 1) {
    open_wake_pipe(stdin_wake_);
  }
  ~SdlBackend() override { close_wake_pipe(stdin_wake_); }

  TimeOfDay time_of_day() override { return local_time_of_day(clock_); }
  void bell() override { ring_bell(bell_); }
  bool stdin_is_console() override { return stdin_console_; }
  bool stdout_is_console() override { return stdout_console_; }
  bool stdout_is_terminal() override { return stdout_terminal_; }
  void write_stdout(uint8_t byte) override { write_report_byte(stdout_, byte); }
  void woken() override { signal_wake_pipe(stdin_wake_); }

 private:
  StdinRead read_piped_input(char* into, size_t size, uint32_t seen) override;

  LocalClock clock_;
  Bell& bell_;
  bool stdin_console_;
  bool stdout_console_;
  bool stdout_terminal_;
  WakePipe stdin_wake_;
  OutputStream stdout_{STDOUT_FILENO, false};
};

StdinRead SdlBackend::read_piped_input(char* into, size_t size, uint32_t seen) {
  // Every wake signals the pipe: what came before `seen` is forgotten, what
  // came after it ends the wait, whichever side of the drain it fell.
  drain_wake_pipe(stdin_wake_);
  if (wake_count() != seen) return {StdinStatus::woken, 0};
  return read_or_wake(STDIN_FILENO, stdin_wake_, into, size);
}

// The program thread's end, also awaited when the display is lost.
std::atomic<bool> program_ended{false};
std::atomic<int> program_exit_code{0};

// The window went with the connection to the display: the program ends as
// after a close; its exit code.
int end_as_closed() {
  platform::request_quit();
  for (int waited = 0; !program_ended.load() && waited < 2000; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return program_exit_code.load();
}

// The display did not answer the window's opening: the program runs as
// without one (its report of the failure, its exit code) while the main
// thread may wait for the display for ever.
int run_silent_display(void (*program)()) {
  std::fprintf(stderr, "mind-nudge: cannot open a window on %s: the display does not answer\n",
               display_description(display_environment()).c_str());
  Bell bell;
  bell.audio_available = false;
  SdlBackend backend(false, bell, usual_refresh_period);
  platform::set_backend(&backend);
  return run_to_end(program);
}

}  // namespace

int run(void (*program)()) {
  limit_the_end();
  start_signal_watch();
  // SDL's own handlers would turn SIGINT into a close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A 640 x 480 indexed picture needs no graphics card: SDL's own renderer
  // starts in a few milliseconds and keeps the process small, where loading
  // an OpenGL driver (a software one on many machines) takes tens of
  // megabytes and a tenth of a second. The environment can still choose
  // another renderer (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  install_x11_error_handlers(end_as_closed);
  Window window;
  const bool display_open =
      open_or_end([&] { return open_window(window); }, [&] { return run_silent_display(program); });
  Bell bell;
  bell.audio_available = display_open;
  SdlBackend backend(display_open, bell, window.refresh_period);
  platform::set_backend(&backend);

  std::thread program_thread([&] {
    program_exit_code.store(run_to_end(program));
    program_ended_with(program_exit_code.load());
    program_ended.store(true);
    if (display_open) wake_main_thread(MainWake::program_ended);
  });
  Presenter presenter;
  presenter.window = window.window;
  presenter.renderer = window.renderer;
  if (window.renderer == nullptr && window.x11.display != nullptr) presenter.x11 = &window.x11;
  if (display_open) {
    watch_x11_window(window.window);
    EventLoop loop{window, presenter, bell, {}, {}};
    run_event_loop(loop, program_ended);
    note_window_settings(window);
    ignore_x11_errors();
  }
  // Every thread that can post an SDL event ends before the window goes:
  // SDL 2.26 sends its cross-thread wake-up to the last window it waited on,
  // even once that window is destroyed.
  program_thread.join();
  backend.end_ticks();
  stop_signal_watch();
  close_bell(bell);                // SDL's audio threads may post device events
  platform::set_backend(nullptr);  // nothing wakes it once it is gone
  release_textures(presenter);
  close_window(window);
  SDL_Quit();
  return program_exit_code.load();
}

}  // namespace platform::sdl
