/*
 * Passes a title between threads through a locked string and an atomic flag; requests made before
 * the main thread looks collapse into the last.
 */
#include "platform/sdl/window_title.h"

#include <atomic>
#include <mutex>

#include "platform/sdl/icon_name.h"
#include "platform/sdl/main_wake.h"

namespace platform::sdl {
namespace {

std::mutex title_mutex;
std::string requested_title;
std::atomic<bool> title_requested{false};

}  // namespace

void request_title(const std::string& title) {
  {
    const std::lock_guard lock(title_mutex);
    requested_title = title;
  }
  title_requested.store(true);
  wake_main_thread(MainWake::title_changed);
}

void apply_requested_title(SDL_Window* window) {
  // Clearing the flag before reading the string means a request arriving meanwhile raises it again
  // for the next call.
  if (!title_requested.exchange(false)) return;
  const std::lock_guard lock(title_mutex);
  SDL_SetWindowTitle(window, requested_title.c_str());
  set_icon_name(window, requested_title.c_str());
}

}  // namespace platform::sdl
