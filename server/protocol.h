#pragma once
// The experiment's protocol, JSON over HTTP (nlohmann-json):
//
//   POST /api/sessions  {"player": ID, "games": N}
//     -> 201 {"session": SESSION, "games": N}
//   POST /api/games     {"player": ID, "game": GAME, "choice": "up" | "down",
//                        "session": SESSION, "place": K}   (session and place together, or neither)
//     -> 200 {"number": N, "seed": SEED, "generator": "chacha20-24", "end": 200 | -200,
//             "steps": S, "verdict": "win" | "lose", "hash": HASH, "player": PLAYER_HASH,
//             "session": SESSION, "place": K}
//
// ID is the player's anonymous id and GAME the client's id of one game: 128
// random bits each, 32 lower-case hexadecimal digits, made by the client. A
// game sent again with the same ID and GAME (its answer lost on the way) is
// answered with the game it already is. Every refusal is {"error": "why"}.

#include <string>
#include <string_view>

#include "server/batch_commit.h"

namespace server {

struct SessionAsked {
  std::string player_id;
  int games = 0;
};

struct GameAsked {
  std::string player_id;
  std::string game_key;
  Choice choice = Choice::up;
  std::string session;
  int place = 0;
};

// The body read, or the reason it is refused (an empty `error` when read).
struct SessionAskedRead {
  SessionAsked asked;
  std::string error;
};
struct GameAskedRead {
  GameAsked asked;
  std::string error;
};

SessionAskedRead read_session_asked(std::string_view body);
GameAskedRead read_game_asked(std::string_view body);

// Whether `text` is 32 lower-case hexadecimal digits: a player's, game's or
// session's id.
bool is_id(std::string_view text);

std::string session_answer(const std::string& session, int games);
std::string game_answer(const GameRow& row);
std::string error_answer(std::string_view reason);

}  // namespace server
