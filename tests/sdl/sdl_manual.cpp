// A hand check of the SDL backend, without the game: shows a test pattern in
// either screen size and prints every key-down and every queued key.
//   m  switches between 640 x 480 and 320 x 200
//   b  rings the bell
//   q  ends (exit code 0); Esc ends with exit code 3
#include <cstdio>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "services/screen/default_palette.h"

namespace {

using platform::PcKey;

// Colour bars in the top half, a one-pixel checkerboard below, a white frame.
void draw_pattern(int width, int height) {
  platform::Framebuffer& picture = platform::framebuffer();
  picture.set_size(width, height);
  picture.set_palette(screen::default_palette);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const auto bar = static_cast<uint8_t>(x * 16 / width);
      const auto checker = static_cast<uint8_t>((x + y) % 2 == 0 ? 15 : 0);
      picture.set(x, y, edge ? 15 : y < height / 2 ? bar : checker);
    }
  }
  picture.mark_changed();
}

platform::KeyRoute print_key_down(const platform::KeyDown& down) {
  std::printf("down kind=%d ctrl=%d alt=%d shift=%d\n", static_cast<int>(down.kind), down.ctrl,
              down.alt, down.shift);
  std::fflush(stdout);
  return platform::KeyRoute::to_queue;
}

PcKey next_key() {
  for (;;) {
    const uint32_t seen = platform::wake_count();
    if (platform::quit_requested()) platform::exit_program(0);
    if (std::optional<PcKey> key = platform::key_queue().pop()) return *key;
    platform::wait(seen);
  }
}

void manual_program() {
  if (!platform::start_display()) {
    std::puts("no display");
    platform::exit_program(1);
  }
  platform::set_key_watch_hook(print_key_down);
  bool large = true;
  draw_pattern(640, 480);
  for (;;) {
    const PcKey key = next_key();
    std::printf("key character=%d scan=0x%02X\n", key.character, key.scan);
    std::fflush(stdout);
    if (key.character == 'q') platform::exit_program(0);
    if (key.character == 27) platform::exit_program(3);
    if (key.character == 'b') platform::bell();
    if (key.character == 'm') {
      large = !large;
      large ? draw_pattern(640, 480) : draw_pattern(320, 200);
    }
  }
}

}  // namespace

int main() {
  return platform::sdl::run(&manual_program);
}
