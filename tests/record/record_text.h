#pragma once
// Records written as text for the tests, line by line through the program's
// own format: games as two letters each (U or D chosen, W or L), practice or
// in a declared session.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/record/record_format.h"

namespace record_test {

using record::RandomSource;

struct Kind {
  int pace = 9000;
  RandomSource source = RandomSource::generator;
};

// Undeclared games.
std::string practice(std::string_view games, Kind kind = {});
// `wins` wins and then the losses, all chosen up, undeclared.
std::string wins_of(int64_t wins, int64_t games);
// A declaration of a session drawn from seeds (or of `kind`).
std::string declaration(const std::string& id, int length,
                        Kind kind = {9000, RandomSource::seeded});
// Games of a session, in its places from `first_place` on.
std::string session_games(std::string_view games, const std::string& id, int length,
                          int first_place = 1, Kind kind = {9000, RandomSource::seeded});

}  // namespace record_test
