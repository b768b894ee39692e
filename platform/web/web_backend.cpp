#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/gamepad.h"
#include "platform/web/page_keys.h"
#include "platform/web/page_picture.h"
#include "platform/web/page_text.h"
#include "platform/web/tick_schedule.h"

// The page's side, in page/page.js: each call goes to a function the page
// put on the module.
// clang-format off
EM_ASYNC_JS(void, page_wait, (double timeout_ms), {
  await new Promise((resolve) => {
    let timer = 0;
    const done = () => { clearTimeout(timer); Module.mnWake = null; resolve(); };
    Module.mnWake = done;
    if (timeout_ms >= 0) timer = setTimeout(done, timeout_ms);
  });
});
EM_ASYNC_JS(void, page_yield, (), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});
// The program's end: a wait that nothing ends. The program stays where it
// stopped, holding no timer, and the page starts a fresh instance for another
// game.
EM_ASYNC_JS(void, page_stay_ended, (), { await new Promise(() => {}); });
EM_JS(void, page_wake, (), { if (Module.mnWake) Module.mnWake(); });
EM_JS(void, page_request_frame, (), { Module.mnRequestFrame(); });
EM_JS(void, page_bell, (), { Module.mnBell(); });
EM_JS(void, page_write_stdout, (int byte), { Module.mnWriteStdout(byte); });
EM_JS(void, page_program_ended, (int code), { Module.mnEnded(code); });
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });
// The browser's cryptographic random source, at most 65,536 bytes a call;
// 0 when the page has none.
EM_JS(int, page_random_bytes, (uint8_t* into, size_t count), {
  if (!globalThis.crypto || !globalThis.crypto.getRandomValues) return 0;
  globalThis.crypto.getRandomValues(HEAPU8.subarray(into, into + count));
  return 1;
});
EM_JS(int, page_local_milliseconds, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
         now.getMilliseconds();
});
// clang-format on

namespace platform::web {
namespace {

// A program that runs without waiting (the walk) lets the browser in this
// often, so that keys, ticks and frames still come.
constexpr double busy_slice_ms = 10;

class WebBackend final : public Backend {
 public:
  bool start_display() override { return true; }
  bool can_show(int width, int height) override { return fits_framebuffer(width, height); }
  void start_ticks() override { start_schedule(ticks_, emscripten_get_now()); }
  void stop_ticks() override { stop_schedule(ticks_); }
  TimeOfDay time_of_day() override;
  void bell() override { page_bell(); }
  void set_title(const std::string& title) override { page_set_title(title.c_str()); }
  bool stdin_is_console() override { return true; }
  bool stdout_is_console() override { return true; }
  bool stdout_is_terminal() override { return false; }
  void write_stdout(uint8_t byte) override { page_write_stdout(byte); }
  StdinRead read_stdin(char*, size_t, uint32_t) override { return {StdinStatus::end, 0}; }
  void wait(uint32_t seen) override;
  bool random_bytes(uint8_t* into, size_t count) override;
  // The page's clock in nanoseconds, and the paced walk's wait on it.
  uint64_t steady_nanoseconds() override {
    return static_cast<uint64_t>(emscripten_get_now() * 1e6);
  }
  void wait_until(uint32_t seen, uint64_t deadline) override {
    wait_until_ms(seen, static_cast<double>(deadline) / 1e6);
  }
  // The page is built without exceptions (they cost it an eighth of its size),
  // so the end does not unwind: the page is told the code, with the last
  // picture shown, and the program waits for ever.
  [[noreturn]] void exit_program(int code) override {
    page_program_ended(code);
    page_stay_ended();
    std::abort();
  }

 private:
  void wait_until_ms(uint32_t seen, double deadline_ms);
  void deliver_due_ticks();
  void show_changes();
  void yield_if_busy();

  TickSchedule ticks_;
  uint64_t requested_version_ = 0;
  bool frame_requested_ = false;
  double last_yield_ms_ = 0;
};

TimeOfDay WebBackend::time_of_day() {
  yield_if_busy();
  const int milliseconds = page_local_milliseconds();
  const int hundredths = milliseconds / 10;
  return {hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100,
          milliseconds % 10 * 1000};
}

bool WebBackend::random_bytes(uint8_t* into, size_t count) {
  constexpr size_t most_a_call = 65536;
  for (size_t done = 0; done < count; done += most_a_call)
    if (page_random_bytes(into + done, std::min(most_a_call, count - done)) == 0) return false;
  return true;
}

void WebBackend::deliver_due_ticks() {
  for (int due = take_due_ticks(ticks_, emscripten_get_now()); due > 0; --due) deliver_tick();
}

// Asks the page for an animation frame when the picture changed since the
// last request; the frame converts whatever is newest then.
void WebBackend::show_changes() {
  const uint64_t version = framebuffer().version();
  if (frame_requested_ && version == requested_version_) return;
  requested_version_ = version;
  frame_requested_ = true;
  page_request_frame();
}

void WebBackend::yield_if_busy() {
  if (emscripten_get_now() - last_yield_ms_ < busy_slice_ms) return;
  show_changes();
  page_yield();
  deliver_due_ticks();
  last_yield_ms_ = emscripten_get_now();
}

void WebBackend::wait(uint32_t seen) {
  wait_until_ms(seen, std::numeric_limits<double>::infinity());
}

// Yields to the browser until a key, a tick or an end request bumps the wake
// count, or until `deadline_ms` (emscripten_get_now's clock) has come.
void WebBackend::wait_until_ms(uint32_t seen, double deadline_ms) {
  for (;;) {
    deliver_due_ticks();
    const double now = emscripten_get_now();
    if (wake_count() != seen || now >= deadline_ms) break;
    show_changes();
    const double until = ticks_.running ? std::min(deadline_ms, next_tick_ms(ticks_)) : deadline_ms;
    // The browser's timers count whole milliseconds and drop the fraction:
    // rounded up, a timer never ends the wait before its time, to be set again.
    page_wait(std::isinf(until) ? -1.0 : std::ceil(std::max(0.0, until - now)));
  }
  last_yield_ms_ = emscripten_get_now();
}

PagePicture page_picture;
char key_code[32];

// What mn_present hands the page: where the scaled picture's RGBA pixels are,
// its size and the part that changed, how it was scaled, and the picture at
// its own size (for the page's tests to read back).
struct FrameInfo {
  int32_t pixels;
  int32_t width;
  int32_t height;
  int32_t changed_x;
  int32_t changed_y;
  int32_t changed_width;
  int32_t changed_height;
  int32_t nearest;  // 1: every pixel a block; 0: sharp bilinear
  int32_t picture_pixels;
  int32_t picture_width;
  int32_t picture_height;
};
FrameInfo frame_info;

}  // namespace

int run(void (*program)()) {
  static WebBackend backend;
  set_backend(&backend);
  const int code = run_to_end(program);
  page_program_ended(code);
  return code;
}

}  // namespace platform::web

// The calls the page makes into the program, between its waits.
extern "C" {

// Where the page writes a key-down's KeyboardEvent.code (ASCII, ended by 0).
EMSCRIPTEN_KEEPALIVE char* mn_key_code() {
  return platform::web::key_code;
}

// One key-down, its code already written; the answer's bit 1 asks the page
// to keep the browser's own action from the key, bit 2 to toggle full screen.
EMSCRIPTEN_KEEPALIVE int mn_key_down(int character, int modifiers) {
  using namespace platform::web;
  key_code[sizeof key_code - 1] = 0;
  const PageKey page_key =
      translate_page_key(key_code, static_cast<char32_t>(character), modifiers);
  if (page_key.full_screen_toggle) return 1 | 2;
  if (platform::deliver_key_down(page_key.down) == platform::KeyRoute::to_queue && page_key.key)
    platform::deliver_key(*page_key.key);
  page_wake();
  return page_key.browser_keeps ? 0 : 1;
}

// A game controller's button pressed (platform::PadButton's number), with
// Back held (1) or not (0), as the window's controllers give it.
EMSCRIPTEN_KEEPALIVE void mn_pad_button(int button, int back_held) {
  using platform::PadButton;
  if (button < 0 || button > static_cast<int>(PadButton::down)) return;
  platform::deliver_pad_press(static_cast<PadButton>(button), back_held != 0);
  page_wake();
}

// The left stick of controller `pad` (0 to 3) at `y`, from -32768 (up) to
// 32767 (down).
EMSCRIPTEN_KEEPALIVE void mn_pad_stick(int pad, int y) {
  static platform::PadStick sticks[4];
  if (pad < 0 || pad > 3) return;
  if (const std::optional<platform::PadButton> moved = platform::stick_moved(sticks[pad], y)) {
    platform::deliver_pad_press(*moved, false);
    page_wake();
  }
}

// An animation frame: the picture's changed part converted to RGBA and
// scaled for an area of `view_width` x `view_height` device pixels, filled at
// 4:3 or (`whole_factors`) by whole factors only.
EMSCRIPTEN_KEEPALIVE const void* mn_present(int view_width, int view_height, int whole_factors) {
  using namespace platform::web;
  PagePicture& page = page_picture;
  const ChangedRows changed = update_page_picture(page, platform::framebuffer());
  const platform::Fit fit = whole_factors != 0 ? platform::Fit::whole_factors : platform::Fit::fill;
  const platform::Rect area = scale_page_picture(page, changed, {view_width, view_height}, fit);
  const auto address = [](const void* data) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(data));
  };
  frame_info = {address(page.scaled.data()),
                page.layout.target.width,
                page.layout.target.height,
                area.x,
                area.y,
                area.width,
                area.height,
                page.layout.filter == platform::Filter::nearest ? 1 : 0,
                address(page.rgba.data()),
                page.shown.width,
                page.shown.height};
  return &frame_info;
}

// The page's mute button: the bell off (non-zero) or on.
EMSCRIPTEN_KEEPALIVE void mn_set_bell_muted(int muted) {
  platform::set_bell_muted(muted != 0);
}

// The text the picture shows (page_text.h), ended by 0, for the page's
// screen-reader region.
EMSCRIPTEN_KEEPALIVE const char* mn_screen_text() {
  static std::string text;
  text = platform::web::screen_text(platform::framebuffer());
  return text.c_str();
}

}  // extern "C"
