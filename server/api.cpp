/*
 * Answers the experiment's requests: each POST handler reads the body, hashes the player's id,
 * passes both rate limits and only then asks the kernel for random bytes. A declared session is
 * written to the store on the calling thread. A game instead goes to the committer's queue, and
 * its answer is sent from the callback once its batch is settled. ServerContext holds the
 * limiters, the store and the committer that the requests share.
 */
#include "server/api.h"

#include "game/walk_outcome.h"
#include "platform/kernel_random.h"
#include "server/protocol.h"
#include "server/routes.h"
#include "server/utc_time.h"

namespace server {
namespace {

Response json_response(int status, std::string body) {
  Response response;
  response.status = status;
  response.content_type = "application/json";
  response.body = std::move(body);
  response.headers.emplace_back("Cache-Control", "no-store");
  add_security_headers(response);
  return response;
}

Response too_often(const RateLimiter& limiter) {
  Response response = error_response(429, "too many games: wait a moment");
  response.headers.emplace_back("Retry-After", std::to_string(limiter.seconds_to_wait()));
  return response;
}

Response unavailable(std::string_view reason) {
  Response response = error_response(503, reason);
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

// A player's and an address's game (or session) may go ahead; otherwise the
// refusal.
std::optional<Response> refused_by_limits(ServerContext& context, const std::string& player,
                                          std::string_view address) {
  const auto now = std::chrono::steady_clock::now();
  // The player's limit is asked first, and a refusal there returns before the address's limiter is
  // asked. The Retry-After comes from whichever limiter refused.
  if (!context.player_games.allow(player, now)) return too_often(context.player_games);
  if (!context.address_games.allow(address, now)) return too_often(context.address_games);
  return std::nullopt;
}

// A seed of the kernel's random bytes whose walk ends within its bound (all
// but one in 10^100 do); nothing when the kernel gives no bytes.
std::optional<DrawnGame> drawn_walk() {
  DrawnGame game;
  do {
    if (!platform::read_kernel_random(game.seed.bytes.data(), game.seed.bytes.size()))
      return std::nullopt;
    // An end of 0 marks a walk that did not finish within its bound. The whole seed is then drawn
    // again, as a logged end must be above or below 0 to give a verdict.
    game.outcome = game::seeded_walk_outcome(game.seed);
  } while (game.outcome.end == 0);
  // Taken at the draw, before the game waits in the queue. The log's numbers follow the order of
  // commits, not these times.
  game.time = utc_time_now();
  return game;
}

// A session's id: 128 of the kernel's random bits, in hexadecimal.
std::optional<std::string> random_id() {
  uint8_t bytes[16];
  if (!platform::read_kernel_random(bytes, sizeof bytes)) return std::nullopt;
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  for (const uint8_t byte : bytes) {
    // The high half of the byte comes first: 0xa7 gives "a" then "7". Sixteen bytes make 32
    // lowercase digits, the form that parse_csv_line requires of a session.
    id += digits[byte >> 4];
    id += digits[byte & 15];
  }
  return id;
}

Response answer_of(const CommitOutcome& outcome, const DrawnGame& game) {
  switch (outcome.answer) {
    case CommitAnswer::committed:
    case CommitAnswer::sent_before:
      // The answer is made from the row in the outcome, not from the walk just drawn: for a game
      // sent before, the row holds the first seed, and the new draw is dropped.
      return json_response(200, game_answer(outcome.row));
    case CommitAnswer::unknown_session:
      return error_response(404, "this player has declared no session " + game.session);
    case CommitAnswer::not_next_place:
      return error_response(409, "place " + std::to_string(game.place) +
                                     " is not the session's next; its next is " +
                                     std::to_string(outcome.next_place));
    case CommitAnswer::session_complete:
      return error_response(409, "every game of the session " + game.session + " is played");
    case CommitAnswer::unavailable:
      break;
  }
  return unavailable("the database cannot take the game now");
}

}  // namespace

void declare_session(ServerContext& context, const Request& request, std::string_view address,
                     const Respond& respond) {
  const SessionAskedRead read = read_session_asked(request.body);
  if (!read.error.empty()) return respond(error_response(400, read.error));
  // Only the hash goes on from here, to the limiter and the store; commit_batch later compares it
  // with the hash of the player who sends a game.
  const std::string player = player_hash(read.asked.player_id);
  if (std::optional<Response> refusal = refused_by_limits(context, player, address))
    return respond(std::move(*refusal));
  const std::optional<std::string> session = random_id();
  if (!session) return respond(unavailable("the system gives no random bytes"));
  try {
    context.store.declare_session(*session, player, read.asked.games, utc_time_now());
  } catch (const StoreUnavailable&) {
    return respond(unavailable("the database cannot take the session now"));
  }
  respond(json_response(201, session_answer(*session, read.asked.games)));
}

void play_game(ServerContext& context, const Request& request, std::string_view address,
               Respond respond) {
  const GameAskedRead read = read_game_asked(request.body);
  if (!read.error.empty()) return respond(error_response(400, read.error));
  const std::string player = player_hash(read.asked.player_id);
  if (std::optional<Response> refusal = refused_by_limits(context, player, address))
    return respond(std::move(*refusal));
  std::optional<DrawnGame> game = drawn_walk();
  if (!game) return respond(unavailable("the system gives no random bytes"));
  game->player = player;
  game->game_key = read.asked.game_key;
  game->choice = read.asked.choice;
  game->session = read.asked.session;
  game->place = read.asked.place;
  // The game itself is moved into the queue, so the callback keeps its own copy for the session
  // and place that answer_of names in a refusal.
  const DrawnGame asked = *game;
  const bool queued = context.committer.submit(
      std::move(*game),
      [respond, asked](const CommitOutcome& outcome) { respond(answer_of(outcome, asked)); });
  // A full queue returns false without calling the callback, so this is the request's one answer.
  // `respond` is still usable because the lambda captured a copy.
  if (!queued) respond(unavailable("too many games are waiting for the database"));
}

Response experiment_answer() {
  return json_response(200,
                       std::string(R"({"experiment":"mind-nudge","protocol":1,"generator":")") +
                           std::string(clock_random::seeded_generator_name) + "\"}");
}

}  // namespace server
