/*
 * Draws the field before the walk, then judges and prints the verdict after it. player_won prints
 * nothing, so a replay can judge a walk without showing the result; print_verdict takes that
 * result.
 */
#include "game/screens.h"

#include "game/code_sites.h"
#include "game/game_texts.h"
#include "game/game_variables.h"
#include "game/statement_checkpoint.h"
#include "services/draw/draw.h"
#include "services/lifecycle/lifecycle.h"
#include "services/screen/screen.h"

namespace game {

void show_field() {
  statement_checkpoint(site::clear_field);
  screen::clear_screen();
  statement_checkpoint(site::draw_field);
  draw::run_draw_commands(texts::field_drawing);
  statement_checkpoint(site::locate_stats);
  screen::locate_cursor(12, 1);
  lifecycle::set_code_site(site::print_stats);
  screen::print_line(texts::stats_label);
}

bool player_won() {
  const GameVariables& v = variables();
  statement_checkpoint(site::verdict_test_1);
  if (v.chosen_direction == 1.0f && v.position == -200.0f) return true;
  statement_checkpoint(site::verdict_test_2);
  if (v.chosen_direction == 1.0f && v.position == 200.0f) return false;
  statement_checkpoint(site::verdict_test_3);
  // Up chosen skips both tests above and is settled here: 200 wins, -200 loses. The walk must have
  // ended first, since a position of 0 would also count as a win.
  return v.position != -200.0f;
}

void print_verdict(bool won) {
  if (won) {
    statement_checkpoint(site::print_win);
    screen::print_line(texts::win_text);
  } else {
    statement_checkpoint(site::print_lose);
    screen::print_line(texts::lose_text);
  }
}

}  // namespace game
