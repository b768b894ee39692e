// Plays one scripted game on the headless backend and prints the pictures it
// showed at each wait, for the page's tests to compare the canvas with: the
// same keys, the virtual clock at 12:00:00.00.
//
// Output, one picture a line: NAME WIDTH HEIGHT HEX, the hex being the RGB
// bytes of every pixel, row by row. NAME is "title" (the title's pause),
// "instructions" (the empty ">" prompt) or "replay" (the replay question).
// With --scaled=WIDTHxHEIGHT each picture comes a second time as NAME@WIDTHxHEIGHT,
// scaled to that size as the window and the page scale it.
// Then the glyph tables, for reading text back: "glyphs8 HEX" and
// "glyphs16 HEX", the rows of the 256 glyphs one byte each.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "fonts/glyphs.h"
#include "game/game.h"
#include "platform/framebuffer.h"
#include "platform/picture_scaling.h"
#include "platform/platform.h"
#include "tests/support/fresh_run.h"

namespace {

// The keys: 'u' and Enter at the prompt, 'q' and Enter at the replay question.
constexpr uint64_t answer_tick = 100;
constexpr uint64_t replay_tick = 300;
// Past the second's pause after the answer: the walk has run, the question waits.
constexpr uint64_t walk_tick = answer_tick + 30;

platform::Size scaled_size;  // none when width is 0

void print_pixels(const std::string& name, int width, int height,
                  const std::vector<uint32_t>& rgb) {
  std::string hex;
  hex.reserve(rgb.size() * 6);
  char digits[7];
  for (uint32_t colour : rgb) {
    std::snprintf(digits, sizeof digits, "%06x", colour & 0xFFFFFFu);
    hex += digits;
  }
  std::printf("%s %d %d %s\n", name.c_str(), width, height, hex.c_str());
}

void print_picture(const char* name) {
  platform::Picture picture;
  platform::framebuffer().copy_to(picture);
  std::vector<uint32_t> rgb;
  for (uint8_t colour : picture.pixels)
    rgb.push_back(platform::rgb_from_rgb6(picture.palette[colour & 15]));
  print_pixels(name, picture.width, picture.height, rgb);
  if (scaled_size.width == 0) return;
  platform::Scaling scaling;
  platform::set_scaling(scaling, {picture.width, picture.height}, scaled_size);
  std::vector<uint32_t> scaled(static_cast<size_t>(scaled_size.width * scaled_size.height));
  platform::scale_rows(picture, platform::xrgb_colours(picture.palette), scaling,
                       {0, scaled_size.height}, scaled.data(),
                       static_cast<size_t>(scaled_size.width));
  print_pixels(std::string(name) + "@" + std::to_string(scaled_size.width) + "x" +
                   std::to_string(scaled_size.height),
               scaled_size.width, scaled_size.height, scaled);
}

template <size_t height>
void print_glyphs(const char* name, const std::array<std::array<uint8_t, height>, 256>& glyphs) {
  std::printf("%s ", name);
  for (const auto& glyph : glyphs)
    for (uint8_t row : glyph) std::printf("%02x", row);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::sscanf(argv[i], "--scaled=%dx%d", &scaled_size.width, &scaled_size.height) != 2 ||
        scaled_size.width <= 0 || scaled_size.height <= 0) {
      std::fprintf(stderr, "usage: web_frame_dump [--scaled=WIDTHxHEIGHT]\n");
      return 2;
    }
  }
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
