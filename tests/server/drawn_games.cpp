/*
 * Builds repeatable games for the tests: all but the time follows from the arguments, and the
 * outcome is walked from the seed.
 */
#include "tests/server/drawn_games.h"

#include <cstdio>

#include "server/game_log.h"
#include "server/utc_time.h"

namespace server_test {

std::string test_player(int player) {
  return server::player_hash("player-" + std::to_string(player));
}

server::DrawnGame drawn_game(int player, int key, int seed, server::Choice choice,
                             const std::string& session, int place) {
  server::DrawnGame game;
  game.player = test_player(player);
  char text[40];
  // Pads the key to 32 hexadecimal digits.
  std::snprintf(text, sizeof text, "%032x", key);
  game.game_key = text;
  game.choice = choice;
  game.session = session;
  game.place = place;
  // Only the seed's low 16 bits are used, so 65,536 repeats 0.
  game.seed.bytes[0] = static_cast<uint8_t>(seed);
  game.seed.bytes[1] = static_cast<uint8_t>(seed >> 8);
  game.outcome = game::seeded_walk_outcome(game.seed);
  game.time = server::utc_time_now();
  return game;
}

}  // namespace server_test
