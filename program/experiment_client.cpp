/*
 * Sends sessions and games to an HTTP server as JSON and checks each answer before the caller sees
 * it. A game's body, with its random key, is built once, so every retry asks for the same game. A
 * body whose answer never came waits in waiting_games until ask_for_late_games sends it again,
 * oldest first. Address, player id, queue and transport are shared without a lock, so calls must
 * not overlap, and use_experiment must set the address before any request.
 */
#include "program/experiment_client.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/http_post.h"
#include "platform/platform.h"

namespace program {
namespace {

using nlohmann::json;

// The longest a request may take, and how often a game is tried.
constexpr int request_seconds = 10;
// With each request running its full time, a game blocks its caller for about 32 seconds: three
// times ten, and two pauses of one.
constexpr int tries = 3;

std::string base_url;
// Empty until the_player_id first succeeds, then reused for every request.
std::string player_id;
PostJson post = platform::post_json;
// The games sent whose answers never came, to send again first.
struct WaitingGame {
  // The exact text first sent, key included; a rebuilt body would carry a new key and so be
  // another game.
  std::string body;
  // Its `game` stays at the defaults until an answer fills it in.
  LateGame asked;
};
std::vector<WaitingGame> waiting_games;

// High four bits first: the byte 0x2f gives "2f", and 16 bytes give the 32 characters is_id asks
// for.
std::string hex_of(const uint8_t* bytes, size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// Upper-case digits are refused, since hex_of writes lower case. Session ids from the server must
// pass this too.
bool is_id(std::string_view text) {
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::string> random_id() {
  uint8_t bytes[16];
  if (!platform::random_bytes(bytes, sizeof bytes)) return std::nullopt;
  return hex_of(bytes, sizeof bytes);
}

// The player's id from the state directory, made and kept there the first
// time; one for this run alone where none can be kept.
const std::string& the_player_id() {
  if (!player_id.empty()) return player_id;
  const platform::PlaceFound place = platform::state_file("experiment-player");
  std::string kept;
  if (!place.path.empty() && platform::unsafe_directories(place.path).empty())
    platform::read_file(place.path, [&kept](std::string_view piece) { kept += piece; });
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r')) kept.pop_back();
  // A missing or damaged file fails here as well, and a new id is then made and written in its
  // place.
  if (is_id(kept)) return player_id = kept;
  const std::optional<std::string> made = random_id();
  // Still empty, which callers take as failure; the next call tries again.
  if (!made) return player_id;
  player_id = *made;
  std::string why;
  if (place.path.empty())
    why = place.error;
  else if (std::string unsafe = platform::unsafe_directories(place.path); !unsafe.empty())
    why = unsafe;
  else if (std::string made_folder = platform::make_directories_for(place.path);
           !made_folder.empty())
    why = made_folder;
  else
    why = platform::write_file_replacing(place.path, player_id + "\n");
  // Not being able to keep the id is no failure: it is already in player_id, so later calls return
  // early and this is said once.
  if (!why.empty())
    std::fprintf(
        stderr,
        "mind-nudge: the experiment's player id cannot be kept (%s): it is this run's alone\n",
        why.c_str());
  return player_id;
}

// The answer's game, checked; nothing when it is not one.
std::optional<ExperimentGame> game_of(const std::string& body) {
  // The `false` turns exceptions off: malformed text gives a discarded value, tested next.
  const json answer = json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
  const auto text = [&answer](const char* name) {
    const auto found = answer.find(name);
    return found != answer.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  // An absent or non-integer field reads as 0, which the last check refuses for both "end" and
  // "number".
  const auto number = [&answer](const char* name) {
    const auto found = answer.find(name);
    return found != answer.end() && found->is_number_integer() ? found->get<int64_t>() : int64_t{0};
  };
  const std::optional<clock_random::WalkSeed> seed = clock_random::parse_seed(text("seed"));
  // A seed fixes a walk only together with its generator; under another one the same seed would
  // show a different walk here.
  if (!seed || text("generator") != clock_random::seeded_generator_name) return std::nullopt;
  ExperimentGame game;
  game.seed = *seed;
  game.end = static_cast<int>(number("end"));
  game.steps = number("steps");
  game.won = text("verdict") == "win";
  game.number = number("number");
  if ((game.end != 200 && game.end != -200) || game.number < 1) return std::nullopt;
  return game;
}

// Prefers the server's own words, and falls back to the status when the body holds no "error"
// string.
std::string error_of(const platform::HttpAnswer& answer) {
  const json body = json::parse(answer.body, nullptr, false);
  if (!body.is_discarded() && body.is_object() && body.contains("error") &&
      body["error"].is_string())
    return body["error"].get<std::string>();
  return "HTTP status " + std::to_string(answer.status);
}

// Sends a game's body until an answer comes, `tries` times at most, a
// second apart while the server is away or busy.
platform::HttpAnswer send_game(const std::string& body) {
  platform::HttpAnswer answer;
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    answer = post(base_url + "/api/games", body, request_seconds);
    // Status 0 means no answer came. That and 5xx are worth another try; anything lower, a 4xx
    // refusal included, is final.
    if (answer.status != 0 && answer.status < 500) return answer;
  }
  return answer;
}

}  // namespace

// Trailing slashes go because the request paths begin with one.
void use_experiment(std::string_view url) {
  base_url = url;
  while (!base_url.empty() && base_url.back() == '/') base_url.pop_back();
}

const std::string& experiment_url() {
  return base_url;
}

std::optional<std::string> declare_experiment_session(int games, std::string& why_not,
                                                      int attempts) {
  const std::string& player = the_player_id();
  if (player.empty()) {
    why_not = "the machine gives no random bytes for a player id";
    return std::nullopt;
  }
  platform::HttpAnswer answer;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
    answer = post(base_url + "/api/sessions", json{{"player", player}, {"games", games}}.dump(),
                  request_seconds);
    if (answer.status != 0 && answer.status < 500) break;
  }
  if (answer.status == 201) {
    const json body = json::parse(answer.body, nullptr, false);
    if (!body.is_discarded() && body.is_object() && body.contains("session") &&
        body["session"].is_string() && is_id(body["session"].get<std::string>()))
      return body["session"].get<std::string>();
    why_not = "the server's answer is not a session";
    return std::nullopt;
  }
  // With no answer there is no body to read, so the transport's own error is the reason.
  why_not = answer.status == 0 ? answer.error : error_of(answer);
  return std::nullopt;
}

ExperimentPlayed play_experiment_game(bool chose_up, const std::string& session, int place) {
  ExperimentPlayed played;
  const std::string& player = the_player_id();
  // Drawn once per call, not per attempt, so retries cannot ask for a second game.
  const std::optional<std::string> key = random_id();
  if (player.empty() || !key) {
    played.why_not = "the machine gives no random bytes for the game's id";
    return played;
  }
  json asked{{"player", player}, {"game", *key}, {"choice", chose_up ? "up" : "down"}};
  // A place has meaning only within a session, so both fields are sent or neither.
  if (!session.empty()) {
    asked["session"] = session;
    asked["place"] = place;
  }
  const std::string body = asked.dump();
  const platform::HttpAnswer answer = send_game(body);
  if (answer.status == 200) {
    played.game = game_of(answer.body);
    if (!played.game) played.why_not = "the server's answer is not a game";
    return played;
  }
  // A 5xx kept nothing; without an answer the server may have the game.
  if (answer.status == 0 && answer.sent)
    waiting_games.push_back({body, {chose_up, session, place, {}}});
  played.why_not = answer.status == 0 ? answer.error : error_of(answer);
  return played;
}

// Each waiting game gets one request per call, without pauses.
std::vector<LateGame> ask_for_late_games() {
  std::vector<LateGame> late;
  while (!waiting_games.empty()) {
    const platform::HttpAnswer answer =
        post(base_url + "/api/games", waiting_games.front().body, request_seconds);
    if (answer.status == 0) break;  // still away: the rest wait with it
    if (answer.status == 200) {
      if (const std::optional<ExperimentGame> game = game_of(answer.body)) {
        late.push_back(waiting_games.front().asked);
        late.back().game = *game;
      }
    }
    // Any answer settles the game, even one that reports nothing. Erased last, as the steps above
    // still read the front entry.
    waiting_games.erase(waiting_games.begin());
  }
  return late;
}

void set_experiment_transport(PostJson transport) {
  post = transport;
}

// The transport stays as last set.
void reset_experiment() {
  base_url.clear();
  player_id.clear();
  waiting_games.clear();
}

}  // namespace program
