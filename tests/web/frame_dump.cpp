// Plays one scripted game on the headless backend and prints the pictures it
// showed at each wait, for the page's tests to compare the canvas with: the
// same keys, the virtual clock at 12:00:00.00.
//
// Output, one picture a line: NAME WIDTH HEIGHT HEX, the hex being the RGB
// bytes of every pixel, row by row. NAME is "title" (the title's pause),
// "instructions" (the empty ">" prompt) or "replay" (the replay question).
// Then the glyph tables, for reading text back: "glyphs8 HEX" and
// "glyphs16 HEX", the rows of the 256 glyphs one byte each.
#include <array>
#include <cstdio>
#include <string>

#include "fonts/glyphs.h"
#include "game/game.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "tests/support/fresh_run.h"

namespace {

// The keys: 'u' and Enter at the prompt, 'q' and Enter at the replay question.
constexpr uint64_t answer_tick = 100;
constexpr uint64_t replay_tick = 300;
// Past the second's pause after the answer: the walk has run, the question waits.
constexpr uint64_t walk_tick = answer_tick + 30;

void print_picture(const char* name) {
  platform::Picture picture;
  platform::framebuffer().copy_to(picture);
  std::string hex;
  hex.reserve(picture.pixels.size() * 6);
  char digits[7];
  for (uint8_t colour : picture.pixels) {
    std::snprintf(digits, sizeof digits, "%06x",
                  platform::rgb_from_rgb6(picture.palette[colour & 15]));
    hex += digits;
  }
  std::printf("%s %d %d %s\n", name, picture.width, picture.height, hex.c_str());
}

template <size_t height>
void print_glyphs(const char* name, const std::array<std::array<uint8_t, height>, 256>& glyphs) {
  std::printf("%s ", name);
  for (const auto& glyph : glyphs)
    for (uint8_t row : glyph) std::printf("%02x", row);
  std::printf("\n");
}

}  // namespace

int main() {
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  bool title = false, instructions = false, replay = false;
  // Each picture once, at the first wait that shows it.
  auto print_once = [](bool& printed, const char* name) {
    if (printed) return;
    print_picture(name);
    printed = true;
  };
  backend.set_wait_observer([&] {
    const int width = platform::framebuffer().width();
    const uint64_t tick = backend.ticks();
    if (width == 320) print_once(title, "title");
    if (width == 640 && tick < answer_tick) print_once(instructions, "instructions");
    if (width == 640 && tick > walk_tick && tick < replay_tick) print_once(replay, "replay");
  });
  backend.type_at(answer_tick, {'u', 0x16});
  backend.type_at(answer_tick + 1, {13, 0x1C});
  // Nothing wakes the replay question's wait before its keys (no ticks run
  // there): Shift alone, which the question ignores, wakes it once past the
  // walk, so that the observer sees it.
  backend.press_at(replay_tick - 1,
                   platform::KeyDown{platform::KeyKind::shift, false, false, true});
  backend.type_at(replay_tick, {'q', 0x10});
  backend.type_at(replay_tick + 1, {13, 0x1C});
  const int code = platform::headless::run([] { lifecycle::program_start(game::module()); });
  print_glyphs("glyphs8", fonts::glyphs_8x8);
  print_glyphs("glyphs16", fonts::glyphs_8x16);
  return code == 0 && title && instructions && replay ? 0 : 1;
}
