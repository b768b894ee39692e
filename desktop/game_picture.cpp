#include "desktop/game_picture.h"

#include <string_view>

#include "game/game_texts.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "services/draw/draw.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"

namespace desktop {
namespace {

// The walk as runs of steps, upward positive: it turns one step short of
// each mark (the game would end on reaching +200 or -200).
constexpr int walk_runs[] = {199, -398, 199};

void draw_walk() {
  for (const int run : walk_runs) {
    const std::string_view step =
        run > 0 ? game::texts::step_up_drawing : game::texts::step_down_drawing;
    for (int i = 0; i < (run > 0 ? run : -run); ++i) draw::run_draw_commands(step);
  }
}

}  // namespace

std::optional<platform::Picture> draw_game_picture() {
  platform::headless::install();
  lifecycle::reset_services();
  const int exit_code = platform::headless::run([] {
    screen::set_screen_mode(12);
    draw::run_draw_commands(game::texts::field_drawing);
    draw_walk();
  });
  if (exit_code != -1) return std::nullopt;
  platform::Picture picture;
  platform::framebuffer().copy_to(picture);
  return picture;
}

}  // namespace desktop
