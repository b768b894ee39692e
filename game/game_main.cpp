#include "game/code_sites.h"
#include "game/declared_game.h"
#include "game/game.h"
#include "game/game_texts.h"
#include "game/game_variables.h"
#include "game/screens.h"
#include "game/statement_checkpoint.h"
#include "game/walk.h"
#include "services/clock_random/walk_clock.h"
#include "services/input/input_line.h"
#include "services/input/pause.h"
#include "services/input/text_helpers.h"
#include "services/lifecycle/lifecycle.h"
#include "services/record/record.h"
#include "services/screen/screen.h"

namespace game {
namespace {

constexpr lifecycle::LineLabel labels[] = {
    {site::line_20, 20}, {site::line_1, 1},   {site::line_5, 5},
    {site::line_10, 10}, {site::line_15, 15},
};

// The direction the player chose, as the record names it.
record::Direction chosen() {
  return variables().chosen_direction == 1.0f ? record::Direction::down : record::Direction::up;
}

// Whether the answer, upper-cased, is the one letter.
bool answer_is(std::string_view letter) {
  return input::text_equals(input::to_upper(variables().answer), letter);
}

void show_title() {
  statement_checkpoint(site::reset_position);
  variables().position = 0.0f;
  statement_checkpoint(site::set_mode_7);
  screen::set_screen_mode(7);
  statement_checkpoint(site::set_title_colour);
  screen::set_foreground_colour(5);
  statement_checkpoint(site::locate_title_1);
  screen::locate_cursor(10, 4);
  statement_checkpoint(site::print_title_1);
  screen::print_line(texts::title_line_1);
  statement_checkpoint(site::locate_title_2);
  screen::locate_cursor(11, 12);
  statement_checkpoint(site::print_title_2);
  screen::print_line(texts::title_line_2);
  statement_checkpoint(site::pause_title);
  input::pause_seconds(3);
}

void ask_direction() {
  statement_checkpoint(site::clear_title);
  screen::clear_screen();
  statement_checkpoint(site::set_mode_12);
  screen::set_screen_mode(12);
  statement_checkpoint(site::print_instructions);
  screen::print_line(texts::instructions);
  statement_checkpoint(site::input_choice);
  input::input_line(texts::choice_prompt, input::InputFlags::no_question_mark, variables().answer);
  statement_checkpoint(site::test_choice);
  variables().chosen_direction = answer_is(texts::down_letter) ? 1.0f : 0.0f;
  // A declared game is fixed and kept here, before anything of its walk.
  start_declared_game(chosen());
  statement_checkpoint(site::pause_choice);
  input::pause_seconds(1);
}

// The finished game goes to the record, outside the game's picture.
void record_game(bool won, int64_t steps) {
  const GameVariables& v = variables();
  record::GameLine game;
  game.chosen = chosen();
  game.end = v.position == 200.0f ? 200 : -200;
  game.won = won;
  game.steps = steps;
  game.source = record::walk_source();
  // What the walk's clock read, so that the game can be replayed.
  game.clock = clock_random::walk_clock_data();
  record::game_finished(game);
  end_declared_game();
}

void show_verdict(int64_t steps) {
  // The result is taken while the variables still hold the walk's end, and it goes both to the
  // screen and to the record.
  const bool won = player_won();
  print_verdict(won);
  record_game(won, steps);
}

// The replay question; true when the player asks for another game.
bool wants_another_game() {
  statement_checkpoint(site::input_replay);
  input::input_line(texts::replay_prompt, input::InputFlags::none, variables().answer);
  statement_checkpoint(site::test_replay);
  // An answer other than the replay letter, such as Q, ends the loop.
  return answer_is(texts::replay_letter);
}

}  // namespace

const lifecycle::GameModule& module() {
  // Static because callers get a reference, which must stay valid after this call.
  static constexpr lifecycle::GameModule the_module{game_main, reset_variables, labels};
  return the_module;
}

void game_main() {
  do {
    show_title();
    ask_direction();
    show_field();
    // walk() is the argument, so it finishes before the verdict reads the position.
    show_verdict(walk());
  } while (wants_another_game());
  lifecycle::set_code_site(site::end_program);
  lifecycle::end_program();
}

}  // namespace game
