#pragma once
// The in-memory backend for tests.
//
// Keys are pushed by the test, at once or at a virtual tick; ticks and the
// clock are virtual and advance only when a waiting service asks; standard
// input and output are strings; the end of the program is observable instead
// of ending the test process. Everything runs on the test's own thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform::headless {

// Thrown when the program waits for something that can never come (no key is
// scheduled and no tick ends the wait within the stall limit).
struct Stalled : std::runtime_error {
  Stalled()
      : std::runtime_error("headless backend: the program waits for a key that never comes") {}
};

class HeadlessBackend final : public Backend {
 public:
  bool start_display() override { return display_available_; }
  bool can_show(int width, int height) override;
  void start_ticks() override { ticks_started_ = true; }
  void stop_ticks() override { ticks_started_ = false; }
  TimeOfDay time_of_day() override;
  void bell() override { ++bells_; }
  void set_title(const std::string& title) override { title_ = title; }
  bool stdin_is_console() override { return stdin_console_; }
  bool stdout_is_console() override { return stdout_console_; }
  // The headless console stands for a terminal beside the window, so reports
  // written on the screen are also kept in stdout_text().
  bool stdout_is_terminal() override { return stdout_console_; }
  void write_stdout(uint8_t byte) override { stdout_.push_back(static_cast<char>(byte)); }
  StdinRead read_stdin(char* into, size_t size, uint32_t seen) override;
  void wait(uint32_t seen) override;
  bool random_bytes(uint8_t* into, size_t count) override;
  // Virtual time: it moves only in waits, tick by tick, each tick at its
  // exact time (platform/pc_timer.h) from 0 at the install.
  uint64_t steady_nanoseconds() override { return now_; }
  void wait_until(uint32_t seen, uint64_t deadline) override;
  uint64_t refresh_nanoseconds() override { return refresh_; }

  // --- Test controls ---
  // A key that yields a character or PC key: its key-down goes through the
  // watch, then the key enters the queue unless the watch took it.
  void type(PcKey key, KeyDown down = {});
  void type_text(std::string_view text);  // one character key per byte
  // A key-down alone (a modifier, a lock key, Pause).
  void press(KeyDown down);
  // The same, delivered when the virtual tick count reaches `tick`.
  void type_at(uint64_t tick, PcKey key, KeyDown down = {});
  void press_at(uint64_t tick, KeyDown down);

  uint64_t ticks() const { return ticks_; }
  // Whether ticks are delivered (between start_ticks and stop_ticks); the
  // virtual timer advances in waits either way.
  bool ticks_running() const { return ticks_started_; }
  // Advances the virtual timer by `count` ticks (delivering any scheduled keys).
  void advance_ticks(uint64_t count);

  // The clock: by default 12:00:00.00; a test may give a function of its own.
  void set_clock(std::function<TimeOfDay()> clock) { clock_ = std::move(clock); }
  // A clock that runs with the virtual time from `start` (microseconds since
  // midnight), on past midnight.
  void run_clock_from(uint64_t start);
  // The machine's random bytes: `bytes` handed out in order, over again from
  // the first after the last; every byte is 0 until a test gives some.
  void set_random_bytes(std::vector<uint8_t> bytes);
  // Or the bytes of `source` instead (a simulation's: platform/kernel_random.h).
  void take_random_bytes_from(bool (*source)(uint8_t* into, size_t count)) {
    random_source_ = source;
  }
  // A machine whose random source gives nothing: random_bytes() fails.
  void refuse_random_bytes() { random_refused_ = true; }
  // The bytes handed out so far.
  uint64_t random_bytes_given() const { return random_given_; }
  // Modes the display refuses to show (by pixel width).
  void refuse_width(int width) { refused_widths_.push_back(width); }
  // A machine without a display: the start-up set-up fails.
  void remove_display() { display_available_ = false; }
  // The display's frame time (60 Hz unless a test gives another).
  void set_refresh_nanoseconds(uint64_t refresh) { refresh_ = refresh; }

  void set_console(bool stdin_console, bool stdout_console);
  // Standard input becomes a pipe holding `text`.
  void set_stdin(std::string text);
  // After its text, standard input stays open with nothing more to read (a
  // pipe whose writer is still at work): a read waits.
  void keep_stdin_open() { stdin_open_ = true; }
  const std::string& stdout_text() const { return stdout_; }
  int bells() const { return bells_; }
  // The window title the program last asked for; empty when it asked none.
  const std::string& title() const { return title_; }
  // Called whenever the program starts to wait, to look at the screen then.
  void set_wait_observer(std::function<void()> observer) { wait_observer_ = std::move(observer); }

 private:
  struct Scheduled {
    uint64_t tick;
    bool has_key;
    PcKey key;
    KeyDown down;
  };
  void deliver_due();

  bool display_available_ = true;
  bool ticks_started_ = false;
  uint64_t ticks_ = 0;
  uint64_t now_ = 0;  // virtual nanoseconds
  uint64_t refresh_ = usual_refresh_nanoseconds;
  std::vector<Scheduled> schedule_;
  std::function<TimeOfDay()> clock_;
  std::function<void()> wait_observer_;
  std::vector<int> refused_widths_;
  std::vector<uint8_t> random_;
  bool (*random_source_)(uint8_t* into, size_t count) = nullptr;
  uint64_t random_given_ = 0;
  bool random_refused_ = false;
  bool stdin_console_ = true;
  bool stdout_console_ = true;
  std::string stdin_;
  size_t stdin_offset_ = 0;
  bool stdin_open_ = false;
  std::optional<uint64_t> stdin_wait_start_;
  std::string stdout_;
  int bells_ = 0;
  std::string title_;
};

// Installs a fresh headless backend: framebuffer, queue, hooks and the end
// request are reset. The returned backend lives until the next install.
HeadlessBackend& install();

// Runs `body` (normally the program or a part of it) and returns the exit code
// it ended with, or -1 when it returned without ending the program.
int run(const std::function<void()>& body);

}  // namespace platform::headless
