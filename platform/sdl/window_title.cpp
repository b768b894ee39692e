/*
 * Carries a title from the requesting thread to the main thread and combines it there with a
 * passing notice. A request leaves its text under the mutex, raises a flag and wakes the main
 * thread, which alone composes the result.
 */
#include "platform/sdl/window_title.h"

#include <atomic>
#include <mutex>

#include "platform/sdl/icon_name.h"
#include "platform/sdl/main_wake.h"
#include "platform/title_notice.h"

namespace platform::sdl {
namespace {

using Clock = std::chrono::steady_clock;

std::mutex title_mutex;
std::string requested_title;
std::atomic<bool> title_requested{false};

// The main thread's own.
std::string title = "Mind-Nudge";  // the window's title from its opening
TitleNotice notice;
std::string shown_title = title;

}  // namespace

void request_title(const std::string& title) {
  {
    const std::lock_guard lock(title_mutex);
    requested_title = title;
  }
  title_requested.store(true);
  wake_main_thread(MainWake::title_changed);
}

void show_title_notice(const std::string& text) {
  show_notice(notice, text, Clock::now());
}

void apply_requested_title(SDL_Window* window) {
  // Lowering the flag before copying loses no request: one arriving in between is either copied
  // now or raises the flag for the next call.
  if (title_requested.exchange(false)) {
    const std::lock_guard lock(title_mutex);
    title = requested_title;
  }
  const std::string shown = title_with_notice(title, notice, Clock::now());
  if (shown == shown_title) return;
  shown_title = shown;
  SDL_SetWindowTitle(window, shown.c_str());
  set_icon_name(window, shown.c_str());
}

std::optional<Clock::time_point> title_notice_end() {
  return notice_end(notice);
}

}  // namespace platform::sdl
