#include "platform/headless/headless.h"

#include <algorithm>
#include <memory>

#include "platform/pc_timer.h"

namespace platform::headless {
namespace {

// Virtual ticks a wait may take before the test is taken to hang.
constexpr uint64_t stall_limit = 1'000'000;

}  // namespace

bool HeadlessBackend::can_show(int width, int) {
  return std::find(refused_widths_.begin(), refused_widths_.end(), width) == refused_widths_.end();
}

TimeOfDay HeadlessBackend::time_of_day() {
  if (clock_) return clock_();
  return TimeOfDay{12, 0, 0, 0};
}

std::optional<std::string> HeadlessBackend::read_stdin_line() {
  if (stdin_offset_ >= stdin_.size()) return std::nullopt;
  const size_t end = stdin_.find('\n', stdin_offset_);
  const size_t stop = end == std::string::npos ? stdin_.size() : end;
  std::string line = stdin_.substr(stdin_offset_, stop - stdin_offset_);
  stdin_offset_ = end == std::string::npos ? stdin_.size() : end + 1;
  return line;
}

void HeadlessBackend::deliver_due() {
  // Scheduled events are kept in the order given; deliver every one that is due.
  auto due = [this](const Scheduled& event) { return event.tick <= ticks_; };
  std::vector<Scheduled> ready;
  std::copy_if(schedule_.begin(), schedule_.end(), std::back_inserter(ready), due);
  std::erase_if(schedule_, due);
  for (const Scheduled& event : ready) {
    if (event.has_key) {
      type(event.key, event.down);
    } else {
      press(event.down);
    }
  }
}

void HeadlessBackend::run_clock_from(uint64_t start) {
  set_clock([this, start] { return time_of_day_at((start + now_ / 1000) % microseconds_a_day); });
}

void HeadlessBackend::advance_ticks(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    ++ticks_;
    now_ = std::max(now_, static_cast<uint64_t>(tick_offset(ticks_).count()));
    if (ticks_started_) deliver_tick();
    deliver_due();
  }
}

void HeadlessBackend::wait(uint32_t seen) {
  // Nothing runs beside the program here: advance virtual time until something
  // wakes the wait, or give up when nothing ever will.
  if (wait_observer_) wait_observer_();
  uint64_t waited = 0;
  while (wake_count() == seen) {
    if (waited++ >= stall_limit) throw Stalled();
    if (!ticks_started_ && schedule_.empty()) throw Stalled();
    advance_ticks(1);
  }
}

void HeadlessBackend::wait_until(uint32_t seen, uint64_t deadline) {
  // Ticks (and the keys scheduled for them) that come before the deadline are
  // delivered on the way; the first that wakes the wait ends it.
  if (wait_observer_) wait_observer_();
  while (wake_count() == seen && now_ < deadline) {
    if (static_cast<uint64_t>(tick_offset(ticks_ + 1).count()) > deadline) {
      now_ = deadline;
      return;
    }
    advance_ticks(1);
  }
}

void HeadlessBackend::type(PcKey key, KeyDown down) {
  if (deliver_key_down(down) == KeyRoute::to_queue) deliver_key(key);
}

void HeadlessBackend::type_text(std::string_view text) {
  for (char c : text) type(PcKey{static_cast<uint8_t>(c), 0});
}

void HeadlessBackend::press(KeyDown down) {
  deliver_key_down(down);
}

void HeadlessBackend::type_at(uint64_t tick, PcKey key, KeyDown down) {
  schedule_.push_back(Scheduled{tick, true, key, down});
}

void HeadlessBackend::press_at(uint64_t tick, KeyDown down) {
  schedule_.push_back(Scheduled{tick, false, PcKey{}, down});
}

void HeadlessBackend::set_console(bool stdin_console, bool stdout_console) {
  stdin_console_ = stdin_console;
  stdout_console_ = stdout_console;
}

void HeadlessBackend::set_stdin(std::string text) {
  stdin_ = std::move(text);
  stdin_offset_ = 0;
  stdin_console_ = false;
}

namespace {
std::unique_ptr<HeadlessBackend> installed;
}

HeadlessBackend& install() {
  set_backend(nullptr);
  installed = std::make_unique<HeadlessBackend>();
  set_backend(installed.get());
  set_key_watch_hook(nullptr);
  set_key_down_hook(nullptr);
  set_tick_hook(nullptr);
  clear_quit_request();
  key_queue().discard();
  framebuffer().set_size(0, 0);
  return *installed;
}

int run(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace platform::headless
