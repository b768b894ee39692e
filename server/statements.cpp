/*
 * Turns a result's columns, taken by position, into a game's row; the order must match the SELECT
 * lists of the statements.
 */
#include "server/statements.h"

namespace server {

GameRow game_row_from(const ResultRow& result) {
  GameRow row;
  row.number = result.integer(0);
  row.time = result.text(1);
  row.player = result.text(2);
  row.choice = result.text(3) == "down" ? Choice::down : Choice::up;
  row.seed = result.text(4);
  row.generator = result.text(5);
  row.end = static_cast<int>(result.integer(6));
  row.steps = result.integer(7);
  row.won = result.text(8) == "win";
  // The session column decides for all three: when it is NULL, length and place keep their
  // defaults.
  if (!result.is_null(9)) {
    row.session = result.text(9);
    row.session_length = static_cast<int>(result.integer(10));
    row.place = static_cast<int>(result.integer(11));
  }
  row.hash = result.text(12);
  return row;
}

}  // namespace server
