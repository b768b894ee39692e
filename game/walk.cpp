#include "game/walk.h"

#include <string_view>

#include "game/code_sites.h"
#include "game/game_texts.h"
#include "game/game_variables.h"
#include "game/statement_checkpoint.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/walk_clock.h"
#include "services/draw/draw.h"
#include "services/input/text_helpers.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"

namespace game {
namespace {

constexpr float threshold = 0.5f;
constexpr float top_end = 200.0f;
constexpr float bottom_end = -200.0f;
constexpr std::string_view status_label = "Currently more: ";
constexpr std::string_view trend_up = "UP  ";
constexpr std::string_view trend_down = "DOWN";

void draw_direction(GameVariables& v) {
  statement_checkpoint(site::read_clock);
  const float t = clock_random::seconds_since_midnight();
  lifecycle::set_code_site(site::reseed);
  clock_random::reseed_random(static_cast<double>(t));
  lifecycle::set_code_site(site::draw_random);
  v.roll = clock_random::next_random();
  lifecycle::set_code_site(site::test_roll);
  // Only the upward case is set here; down relies on walk_step having cleared the direction. A
  // roll of exactly 0.5 goes up.
  if (v.roll >= threshold) v.step_direction = 1.0f;
}

// The two step drawings, read once for every step of every walk.
const draw::DrawProgram step_up_drawing = draw::read_draw_commands(texts::step_up_drawing);
const draw::DrawProgram step_down_drawing = draw::read_draw_commands(texts::step_down_drawing);

// The move is chosen by the value of step_direction, with a checkpoint for
// the choice, one for the chosen case and one for the count after the move.
void move(GameVariables& v) {
  statement_checkpoint(site::select_move);
  if (v.step_direction == 0.0f) {
    statement_checkpoint(site::move_down);
    lifecycle::set_code_site(site::draw_step_down);
    draw::run_draw_program(step_down_drawing);
    statement_checkpoint(site::count_step_down);
    v.position = v.position - 1.0f;
  } else {
    statement_checkpoint(site::move_up);
    lifecycle::set_code_site(site::draw_step_up);
    draw::run_draw_program(step_up_drawing);
    statement_checkpoint(site::count_step_up);
    v.position = v.position + 1.0f;
  }
}

// The status line as the last step left it: its trend and colour, and the
// picture's version then.
struct ShownStatus {
  bool shown = false;
  const char* trend = nullptr;  // trend_up's or trend_down's text
  uint8_t colour = 0;
  uint64_t version = 0;
};
ShownStatus shown_status;

// Whether the status line that the last step printed still stands as it was,
// with the same trend and colour: nothing but this step's own drawing changed the
// picture since (its version moved by one), the drawing was at the pen's
// column, right of the status line's cells, and the cursor stayed after it.
// Printing it again would then change nothing.
bool status_stands(std::string_view trend) {
  const screen::ScreenState& s = screen::state();
  return shown_status.shown && shown_status.trend == trend.data() &&
         shown_status.colour == s.foreground &&
         platform::framebuffer().version() == shown_status.version + 1 &&
         s.pen_x >= 8 * static_cast<int>(status_label.size() + trend.size()) &&
         s.cursor_row == 14 && s.cursor_column == 1;
}

void show_status(GameVariables& v) {
  statement_checkpoint(site::assign_trend);
  const std::string_view trend = v.position > 0.0f ? trend_up : trend_down;
  if (v.trend_text != trend) input::assign_text(v.trend_text, trend);
  statement_checkpoint(site::locate_status);
  if (status_stands(trend)) {
    shown_status.version = platform::framebuffer().version();
    return;
  }
  screen::locate_cursor(13, 1);
  lifecycle::set_code_site(site::print_status_label);
  screen::print_text(status_label);
  lifecycle::set_code_site(site::print_trend);
  screen::print_line(v.trend_text);
  shown_status = {true, trend.data(), screen::state().foreground,
                  platform::framebuffer().version()};
}

}  // namespace

bool walk_step() {
  GameVariables& v = variables();
  clock_random::wait_for_step(stops::stop_pending);
  statement_checkpoint(site::clear_step_direction);
  v.step_direction = 0.0f;
  draw_direction(v);
  move(v);
  show_status(v);
  statement_checkpoint(site::test_walk_end);
  return !(v.position == top_end || v.position == bottom_end);
}

int64_t walk(int64_t most_steps) {
  statement_checkpoint(site::walk_loop_head);
  shown_status = ShownStatus{};
  record::walk_started();
  clock_random::begin_walk();
  int64_t steps = 1;
  while (walk_step() && steps < most_steps) ++steps;
  return steps;
}

}  // namespace game
