/*
 * Adds to running counts, either one game or another set of sums; up games also count in the
 * totals.
 */
#include "server/store.h"

namespace server {

void GameCounts::add(const GameRow& row) {
  ++games;
  wins += row.won;
  if (row.choice == Choice::up) {
    ++up_games;
    up_wins += row.won;
  }
}

void GameCounts::add(const GameCounts& more) {
  games += more.games;
  wins += more.wins;
  up_games += more.up_games;
  up_wins += more.up_wins;
}

}  // namespace server
