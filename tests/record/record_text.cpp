/*
 * Turns pairs of letters into record text: game_of fills one game line from a pair, and
 * record::format_line writes it. Practice and session games both go through game_of; session games
 * then add the id, length and place. A leftover single letter at the end is ignored.
 */
#include "tests/record/record_text.h"

namespace record_test {
namespace {

record::GameLine game_of(char chosen, char verdict, Kind kind) {
  record::GameLine line;
  line.time = {2026, 12, 24, 9, 30, 0};
  line.chosen = chosen == 'U' ? record::Direction::up : record::Direction::down;
  line.won = verdict == 'W';
  // The end agrees with choice and verdict: up won or down lost ends at 200, up lost or down won
  // at -200.
  line.end = (line.chosen == record::Direction::up) == line.won ? 200 : -200;
  line.steps = 200;
  line.pace = kind.pace;
  line.source = kind.source;
  return line;
}

}  // namespace

std::string practice(std::string_view games, Kind kind) {
  std::string text;
  for (size_t i = 0; i + 1 < games.size(); i += 2)
    text += record::format_line(game_of(games[i], games[i + 1], kind));
  return text;
}

std::string wins_of(int64_t wins, int64_t games) {
  const std::string win = practice("UW"), loss = practice("UL");
  std::string text;
  text.reserve(static_cast<size_t>(games) * win.size());
  for (int64_t i = 0; i < games; ++i) text += i < wins ? win : loss;
  return text;
}

std::string declaration(const std::string& id, int length, Kind kind) {
  return record::format_line(
      record::SessionDeclaration{{2026, 12, 24, 9, 0, 0}, id, length, kind.pace, kind.source});
}

std::string session_games(std::string_view games, const std::string& id, int length,
                          int first_place, Kind kind) {
  std::string text;
  int place = first_place;
  for (size_t i = 0; i + 1 < games.size(); i += 2) {
    record::GameLine line = game_of(games[i], games[i + 1], kind);
    line.session_id = id;
    line.session_length = length;
    line.session_game = place++;
    // place has already moved on here, so the game in place 1 gets seed byte 2.
    if (kind.source == RandomSource::seeded) line.seed.bytes[0] = static_cast<uint8_t>(place);
    text += record::format_line(line);
  }
  return text;
}

}  // namespace record_test
