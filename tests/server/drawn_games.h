#pragma once
// Games as the server draws them, made from fixed seeds for the tests.

#include <string>

#include "server/batch_commit.h"

namespace server_test {

// The player's hashed id for a test's player number.
std::string test_player(int player);

// Player `player`'s game with key number `key`, its walk from seed `seed`.
server::DrawnGame drawn_game(int player, int key, int seed,
                             server::Choice choice = server::Choice::up,
                             const std::string& session = {}, int place = 0);

}  // namespace server_test
