/*
 * Passes the program thread's title and picture on to the main thread, and puts the program to
 * sleep in its waits. The waits and the input read ask for the picture before they can block,
 * since a sleeping program could not ask afterwards.
 */
#include "platform/threaded_backend.h"

#include "platform/kernel_random.h"

namespace platform {

ThreadedBackend::ThreadedBackend(bool display_open, uint64_t refresh_nanoseconds,
                                 MainThreadRequests main_thread)
    : display_open_(display_open), refresh_(refresh_nanoseconds), main_thread_(main_thread) {}

bool ThreadedBackend::can_show(int width, int height) {
  return display_open_ && fits_framebuffer(width, height);
}

void ThreadedBackend::set_title(const std::string& title) {
  if (display_open_) main_thread_.set_title(title);
}

StdinRead ThreadedBackend::read_stdin(char* into, size_t size, uint32_t seen) {
  ask_for_picture();
  return read_piped_input(into, size, seen);
}

void ThreadedBackend::wait(uint32_t seen) {
  ask_for_picture();
  sleep_until_woken(seen);
}

void ThreadedBackend::wait_until(uint32_t seen, uint64_t deadline) {
  ask_for_picture();
  sleep_until_woken_or(seen, deadline);
}

bool ThreadedBackend::random_bytes(uint8_t* into, size_t count) {
  return read_kernel_random(into, count);
}

void ThreadedBackend::picture_changed() {
  if (!display_open_) return;
  const Clock::time_point now = Clock::now();
  if (!unasked_since_) {
    // The first change after an ask only starts the clock. With a refresh of 16 ms, changes at 0,
    // 10 and 17 ms lead to an ask at the third.
    unasked_since_ = now;
    return;
  }
  if (now - *unasked_since_ >= std::chrono::nanoseconds(refresh_)) ask_for_picture();
}

void ThreadedBackend::ask_for_picture() {
  unasked_since_.reset();
  if (!display_open_) return;
  const uint64_t version = framebuffer().version();
  // Empty before the first ask, so that one goes through whatever the version is.
  if (asked_version_ == version) return;
  asked_version_ = version;
  main_thread_.show_picture();
}

}  // namespace platform
