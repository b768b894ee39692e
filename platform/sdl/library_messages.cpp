#include "platform/sdl/library_messages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

namespace platform::sdl {
namespace {

// ALSA's error handler and the Wayland client's log handler, as the
// libraries call them.
extern "C" void drop_alsa_message(const char*, int, const char*, int, const char*, ...) {}
extern "C" void drop_wayland_message(const char*, va_list) {}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using WaylandHandler = void (*)(const char*, va_list);

// Loads `library` (the same copy that SDL loads later, kept for the process's
// life so that the handler stays) and hands `handler` to its `setter`; a
// machine without the library has nothing to silence.
template <typename Handler, typename Result>
void set_handler(const char* library, const char* setter, Handler handler) {
  void* loaded = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (loaded == nullptr) return;
  using Setter = Result (*)(Handler);
  if (void* found = dlsym(loaded, setter)) reinterpret_cast<Setter>(found)(handler);
}

}  // namespace

void quiet_sound_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    set_handler<AlsaHandler, int>("libasound.so.2", "snd_lib_error_set_handler", drop_alsa_message);
  });
}

void quiet_wayland_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    set_handler<WaylandHandler, void>("libwayland-client.so.0", "wl_log_set_handler_client",
                                      drop_wayland_message);
  });
}

}  // namespace platform::sdl
