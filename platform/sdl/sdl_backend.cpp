#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl/bell.h"
#include "platform/sdl/console.h"
#include "platform/sdl/event_loop.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/signals.h"
#include "platform/sdl/ticker.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_title.h"

namespace platform::sdl {
namespace {

// The walk reads the clock at every step: the local time of a whole second is
// worked out once (localtime_r costs as much as the rest of a step) and only
// the hundredths are taken afresh.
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
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return {clock.local.tm_hour, clock.local.tm_min, clock.local.tm_sec,
          static_cast<int>(millis % 1000 / 10)};
}

class SdlBackend final : public Backend {
 public:
  SdlBackend(bool display_open, Bell& bell)
      : display_open_(display_open),
        bell_(bell),
        stdin_console_(is_console(STDIN_FILENO)),
        stdout_console_(is_console(STDOUT_FILENO)),
        stdout_terminal_(isatty(STDOUT_FILENO) == 1) {
    if (display_open_) ticker_.after_tick = request_presentation;
  }

  bool start_display() override { return display_open_; }
  bool can_show(int width, int height) override {
    return display_open_ && width > 0 && height > 0 && width <= max_width && height <= max_height;
  }
  void start_ticks() override { start_ticker(ticker_); }
  TimeOfDay time_of_day() override { return local_time_of_day(clock_); }
  void bell() override { ring_bell(bell_); }
  void set_title(const std::string& title) override {
    if (display_open_) request_title(title);
  }
  bool stdin_is_console() override { return stdin_console_; }
  bool stdout_is_console() override { return stdout_console_; }
  bool stdout_is_terminal() override { return stdout_terminal_; }
  void write_stdout(uint8_t byte) override { write_byte(STDOUT_FILENO, byte); }
  std::optional<std::string> read_stdin_line() override;
  void wait(uint32_t seen) override;

  void stop() { stop_ticker(ticker_); }

 private:
  bool display_open_;
  LocalClock clock_;
  Bell& bell_;
  bool stdin_console_;
  bool stdout_console_;
  bool stdout_terminal_;
  Ticker ticker_;
  LineSource stdin_lines_{STDIN_FILENO, {}, false};
};

std::optional<std::string> SdlBackend::read_stdin_line() {
  LineRead read = read_line(stdin_lines_);
  if (read.status == LineStatus::quit) exit_program(0);
  if (read.status == LineStatus::end) return std::nullopt;
  return std::move(read.text);
}

// What was drawn before a wait is shown at once, not at the main thread's
// next look.
void SdlBackend::wait(uint32_t seen) {
  if (display_open_) request_presentation();
  sleep_until_woken(seen);
}

// The program thread's top level: the exit code it ended with.
int run_program(void (*program)()) {
  try {
    program();
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "mind-nudge: %s\n", failure.what());
    return 1;
  }
}

// Without a window the main thread only passes the signals on.
void wait_without_window(const std::atomic<bool>& program_ended) {
  while (!program_ended.load()) {
    deliver_pending_signals();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool start_audio() {
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

int run(void (*program)()) {
  install_signal_handlers();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A 640 x 480 indexed picture needs no graphics card: SDL's own renderer
  // starts in a few milliseconds and keeps the process small, where loading
  // an OpenGL driver (a software one on many machines) takes tens of
  // megabytes and a tenth of a second. The environment can still choose
  // another renderer (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Window window;
  const bool display_open = open_window(window);
  Bell bell;
  bell.audio_available = display_open && start_audio();
  SdlBackend backend(display_open, bell);
  platform::set_backend(&backend);

  std::atomic<bool> program_ended{false};
  std::atomic<int> exit_code{0};
  std::thread program_thread([&] {
    exit_code.store(run_program(program));
    program_ended.store(true);
    if (display_open) wake_main_thread(MainWake::program_ended);
  });
  Presenter presenter;
  presenter.renderer = window.renderer;
  if (display_open) {
    EventLoop loop{window, presenter, bell, {}};
    run_event_loop(loop, program_ended);
  } else {
    wait_without_window(program_ended);
  }
  program_thread.join();
  backend.stop();
  release_textures(presenter);
  close_bell(bell);
  close_window(window);
  SDL_Quit();
  return exit_code.load();
}

}  // namespace platform::sdl
