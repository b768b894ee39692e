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

bool HeadlessBackend::random_bytes(uint8_t* into, size_t count) {
  if (random_refused_) return false;
  if (random_source_ != nullptr) {
    random_given_ += count;
    return random_source_(into, count);
  }
  for (size_t i = 0; i < count; ++i, ++random_given_)
    into[i] = random_.empty() ? 0 : random_[random_given_ % random_.size()];
  return true;
}

void HeadlessBackend::set_random_bytes(std::vector<uint8_t> bytes) {
  random_ = std::move(bytes);
  random_given_ = 0;
}

StdinRead HeadlessBackend::read_stdin(char* into, size_t size, uint32_t seen) {
  if (stdin_offset_ < stdin_.size()) {
    const size_t count = std::min(size, stdin_.size() - stdin_offset_);
    std::copy_n(stdin_.data() + stdin_offset_, count, into);
    stdin_offset_ += count;
    stdin_wait_start_.reset();
    return {StdinStatus::bytes, count};
  }
  if (!stdin_open_) return {StdinStatus::end, 0};
  // An open input with nothing in it: wait as any wait does, and give up when
  // nothing but ticks has come for the stall limit.
  if (!stdin_wait_start_) stdin_wait_start_ = ticks_;
  if (ticks_ - *stdin_wait_start_ >= stall_limit) throw Stalled();
  wait(seen);
  return {StdinStatus::woken, 0};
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
  stdin_open_ = false;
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
