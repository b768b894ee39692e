#include "game/code_sites.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/game_texts.h"
#include "services/input/pause.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"

namespace game {
namespace {

constexpr lifecycle::LineLabel labels[] = {
    {site::line_20, 20}, {site::line_1, 1},   {site::line_5, 5},
    {site::line_10, 10}, {site::line_15, 15},
};

// Each step of the game starts with a checkpoint; `at` names the code position
// of the operation that follows, for reports.
void step(uint16_t at) {
  lifecycle::set_code_site(at);
  lifecycle::line_checkpoint();
}

void show_title() {
  step(site::reset_position);
  variables().position = 0.0f;
  step(site::set_mode_7);
  screen::set_screen_mode(7);
  step(site::set_title_colour);
  screen::set_foreground_colour(5);
  step(site::locate_title_1);
  screen::locate_cursor(10, 4);
  step(site::print_title_1);
  screen::print_line(texts::title_line_1);
  step(site::locate_title_2);
  screen::locate_cursor(11, 12);
  step(site::print_title_2);
  screen::print_line(texts::title_line_2);
  step(site::pause_title);
  input::pause_seconds(3);
}

}  // namespace

std::span<const lifecycle::LineLabel> line_labels() {
  return labels;
}

void game_main() {
  show_title();
  step(site::end_program);
  lifecycle::end_program();
}

}  // namespace game
