/*
 * Turns request bodies into checked structs, and results into JSON text. Each reader passes one
 * `error` string through its checks: the first failure fills it and the checks after it are
 * skipped, so a refusal names a single reason. Callers must look at `error` before `asked`, which
 * may be partly filled when a body is refused. Whether a session or game exists is not looked at
 * here, only the form of the request.
 */
#include "server/protocol.h"

#include <nlohmann/json.hpp>

#include "services/record/record_format.h"

namespace server {
namespace {

using nlohmann::json;

// The body as a JSON object whose members are all among `known`; otherwise
// the reason it is refused, in `error`.
json object_of(std::string_view body, std::initializer_list<std::string_view> known,
               std::string& error) {
  // The `false` turns exceptions off: malformed text gives a discarded value instead of a throw.
  json value = json::parse(body, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    error = "the body is not a JSON object";
    return {};
  }
  for (const auto& [name, member] : value.items()) {
    bool is_known = false;
    // Unknown members are refused rather than ignored, so a misspelt optional field such as
    // "sesion" is reported and does not quietly become a game without a session.
    for (const std::string_view field : known) is_known = is_known || name == field;
    if (!is_known) {
      error = "unknown field \"" + name + "\"";
      return {};
    }
  }
  return value;
}

// The member `name` as an id; `error` says why not.
std::string id_member(const json& value, const char* name, std::string& error) {
  const auto found = value.find(name);
  // The type is tested before the conversion, because get<std::string>() throws on a member that
  // is not a string.
  if (found == value.end() || !found->is_string() || !is_id(found->get<std::string>())) {
    error = std::string("\"") + name + "\" must be 32 lower-case hexadecimal digits";
    return {};
  }
  return found->get<std::string>();
}

// The member `name` as a whole number from 1 to `most`; `error` says why not.
int count_member(const json& value, const char* name, int most, std::string& error) {
  const auto found = value.find(name);
  // 2.0 is refused, being a floating-point number in JSON's parse. A number too large for int64_t
  // turns negative in the conversion and fails the lower bound: 18446744073709551615 becomes -1.
  if (found == value.end() || !found->is_number_integer() || found->get<int64_t>() < 1 ||
      found->get<int64_t>() > most) {
    error =
        std::string("\"") + name + "\" must be a whole number from 1 to " + std::to_string(most);
    return 0;
  }
  // Fits, since the value is at most `most`, itself an int.
  return static_cast<int>(found->get<int64_t>());
}

// The JSON's text; text that is not UTF-8 (a field's name as the client
// sent it) is replaced, never thrown over.
std::string text_of(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

bool is_id(std::string_view text) {
  // The length is exact and capitals are refused, so an id has just one spelling and can be
  // compared as plain text.
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

SessionAskedRead read_session_asked(std::string_view body) {
  SessionAskedRead read;
  const json value = object_of(body, {"player", "games"}, read.error);
  if (read.error.empty()) read.asked.player_id = id_member(value, "player", read.error);
  if (read.error.empty())
    read.asked.games = count_member(value, "games", record::longest_session, read.error);
  return read;
}

GameAskedRead read_game_asked(std::string_view body) {
  GameAskedRead read;
  const json value = object_of(body, {"player", "game", "choice", "session", "place"}, read.error);
  if (read.error.empty()) read.asked.player_id = id_member(value, "player", read.error);
  if (read.error.empty()) read.asked.game_key = id_member(value, "game", read.error);
  if (read.error.empty()) {
    const auto choice = value.find("choice");
    // Comparing a JSON value with a string is false for every other type, so a number or null
    // falls through to the error without a type check.
    if (choice != value.end() && *choice == "up")
      read.asked.choice = Choice::up;
    else if (choice != value.end() && *choice == "down")
      read.asked.choice = Choice::down;
    else
      read.error = "\"choice\" must be \"up\" or \"down\"";
  }
  if (!read.error.empty()) return read;
  const bool has_session = value.contains("session");
  // Both or neither: with only one present, the other would keep its default and the game would be
  // read wrongly.
  if (has_session != value.contains("place")) {
    read.error = "\"session\" and \"place\" go together";
    return read;
  }
  if (has_session) {
    read.asked.session = id_member(value, "session", read.error);
    // The place is held only to the longest session allowed; this session's own length is not
    // known here.
    if (read.error.empty())
      read.asked.place = count_member(value, "place", record::longest_session, read.error);
  }
  return read;
}

std::string session_answer(const std::string& session, int games) {
  return text_of(json{{"session", session}, {"games", games}});
}

std::string game_answer(const GameRow& row) {
  json answer{{"number", row.number}, {"seed", row.seed},    {"generator", row.generator},
              {"end", row.end},       {"steps", row.steps},  {"verdict", verdict_text(row.won)},
              {"hash", row.hash},     {"player", row.player}};
  // An empty session marks a game played outside one, and its answer leaves both members out.
  if (!row.session.empty()) {
    answer["session"] = row.session;
    answer["place"] = row.place;
  }
  return text_of(answer);
}

// The reason may quote a field name from the client, so it goes through text_of, which escapes it.
std::string error_answer(std::string_view reason) {
  return text_of(json{{"error", reason}});
}

}  // namespace server
