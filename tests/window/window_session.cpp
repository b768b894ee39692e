/*
 * Brings up one program run on a private X server and reads its window back as pictures. The
 * members start in declaration order (server, display connection, optional window manager,
 * program, window) because the later ones use the earlier ones, and they are destroyed in reverse.
 * Pictures pass from capture() through sample() to the conditions that tests poll with. The stored
 * window id is shared by these calls and changes when another window takes over the title.
 */
#include "tests/window/window_session.h"

#include <algorithm>
#include <stdexcept>

namespace window_test {
namespace {
constexpr std::string_view window_title = "Mind-Nudge";
}

ProgramSetup WindowSession::on_display(ProgramSetup setup, const XvfbServer& server) {
  setup.display = server.display_name();
  return setup;
}

// The server's name, once it has the layout (before anything connects).
std::string WindowSession::with_layout(const XvfbServer& server, const std::string& layout) {
  if (!layout.empty()) set_keyboard_layout(server.display_name(), layout);
  return server.display_name();
}

WindowSession::WindowSession(ProgramSetup setup, DesktopSetup desktop)
    : server_(desktop.screen),
      display_(with_layout(server_, desktop.keyboard_layout)),
      window_manager_(desktop.window_manager
                          ? std::make_unique<WindowManager>(server_.display_name(), display_)
                          : nullptr),
      program_(on_display(std::move(setup), server_)),
      window_(wait_for_window()) {
  display_.focus(window_);
}

Window WindowSession::wait_for_window() {
  std::optional<Window> found;
  wait_until(15000ms, [&] {
    found = display_.find_window(window_title);
    // Also stops when the program has ended, so a failed start is reported without waiting the
    // full 15 seconds.
    return found.has_value() || !program_.running();
  });
  if (!found) {
    const std::optional<int> code = program_.wait_exit(0ms);
    throw std::runtime_error("no window titled Mind-Nudge appeared; exit code " +
                             (code ? std::to_string(*code) : std::string("none")) +
                             ", output: " + program_.output());
  }
  return *found;
}

bool WindowSession::follow_replaced_window() {
  const std::optional<Window> found = display_.find_window(window_title);
  if (!found || *found == window_) return false;
  window_ = *found;
  display_.focus(window_);
  return true;
}

std::optional<Capture> WindowSession::capture() {
  std::optional<Capture> captured = display_.capture(window_);
  // A failed capture may only mean that the window was replaced, so it is tried once more on the
  // new one. With no other window of that title the result stays empty.
  if (!captured && follow_replaced_window()) captured = display_.capture(window_);
  return captured;
}

std::optional<int> WindowSession::answer_key_wait(Milliseconds timeout) {
  wait_until(timeout, [&] {
    type("x");
    // The 250 ms wait both spaces the keys and notices the end. After a timeout the last call
    // below gives nullopt.
    return program_.wait_exit(250ms).has_value();
  });
  return program_.wait_exit(0ms);
}

void WindowSession::request_close() {
  // The request goes to the stored id, so a replacement must be picked up first, or the old window
  // would be addressed.
  follow_replaced_window();
  display_.request_close(window_);
}

std::optional<ModePicture> WindowSession::picture(const ModeGeometry& geometry) {
  const std::optional<Capture> captured = capture();
  if (!captured) return {};
  return sample(*captured, geometry);
}

bool WindowSession::wait_for_picture(const ModeGeometry& geometry, Milliseconds timeout,
                                     const PictureCondition& condition) {
  return wait_until(timeout, [&] {
    const std::optional<ModePicture> now = picture(geometry);
    return now && condition(*now);
  });
}

std::string WindowSession::screen_text(const ModeGeometry& geometry) {
  const std::optional<ModePicture> now = picture(geometry);
  if (!now) return "(the window is gone)";
  std::string text;
  for (int row = 1; row <= geometry.rows; ++row) {
    std::string line = row_text(*now, row);
    std::replace(line.begin(), line.end(), unmatched_cell, '?');
    text += std::to_string(row) + "|" + line + "|\n";
  }
  return text;
}

}  // namespace window_test
