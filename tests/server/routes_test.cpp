// The server's answers, request by request, on a real SQLite log: a game and
// where it shows, every refusal, the limits, the page's files, the security
// headers, and a database that is away.

#include "server/routes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "game/walk_outcome.h"
#include "server/batch_commit.h"
#include "server/games_check.h"
#include "tests/server/drawn_games.h"
#include "tests/server/test_databases.h"

namespace {

using nlohmann::json;
using server::Request;
using server::Response;

constexpr const char* player = "0123456789abcdef0123456789abcdef";

// The key becomes 32 hex digits padded with zeros, which with the final null fit the 40
// characters. The same key gives the same game id, so a test can resend a game by repeating its
// number.
std::string game_body(int key, const std::string& choice = "up") {
  char game[40];
  std::snprintf(game, sizeof game, "%032x", key);
  return "{\"player\":\"" + std::string(player) + "\",\"game\":\"" + game + "\",\"choice\":\"" +
         choice + "\"}";
}

// Compares names exactly, case included, and returns the first match. A missing header and an
// empty one both come back as an empty string.
std::string header(const Response& response, const std::string& name) {
  for (const auto& [key, value] : response.headers)
    if (key == name) return value;
  return {};
}

// A store whose database is always away.
class AwayStore : public server::Store {
 public:
  // Marked noreturn so that the overrides with a result can call it and need no return statement.
  [[noreturn]] static void away() { throw server::StoreUnavailable("the database is away"); }
  void begin_batch() override { away(); }
  server::LogHead lock_head() override { away(); }
  std::vector<std::optional<server::GameRow>> find_games(
      std::span<const server::GameKey>) override {
    away();
  }
  std::vector<std::optional<server::StoredSession>> find_sessions(
      std::span<const std::string>) override {
    away();
  }
  void write_batch(const server::BatchWrites&) override { away(); }
  // Does not throw, so giving up a batch after a failure raises no second exception.
  void abandon_batch() override {}
  void declare_session(const std::string&, const std::string&, int, const std::string&) override {
    away();
  }
  server::LogHead head() override { away(); }
  int64_t players() override { away(); }
  server::SessionTotals session_totals() override { away(); }
  server::GameCounts player_counts(const std::string&) override { away(); }
  std::vector<server::WinsAt> wins_every(int64_t, int64_t) override { away(); }
  std::vector<server::GameRow> games_after(int64_t, int64_t, int64_t) override { away(); }
  std::string description() const override { return "away"; }
};

// Gives each test a SQLite database of its own, a small site folder and a context over both.
// Requests go straight to handle_request, with no socket between.
class RoutesTest : public testing::Test {
 protected:
  explicit RoutesTest(server::Limits limits = {}, bool behind_proxy = false)
      : database_(server_test::DatabaseKind::sqlite),
        store_(database_.open()),
        committer_(*store_, 100, 50),
        context_(*store_, committer_, site(), limits, behind_proxy) {}

  // Runs while the fixture is still being constructed, so it may use only site_folder_, which is
  // ready by then. Besides the files to be served it plants ones that must not be: a hidden file,
  // an unknown extension and a link leading out of the folder.
  server::Site site() {
    const std::string folder = site_folder_.path();
    std::ofstream(folder + "/index.html") << "<!doctype html><head><title>the page</title>";
    std::ofstream(folder + "/page.js") << "'use strict';";
    std::ofstream(folder + "/.hidden.js") << "secret";
    std::ofstream(folder + "/notes.xyz") << "no type";
    std::filesystem::create_directory(folder + "/icons");
    std::ofstream(folder + "/icons/icon.png") << "png";
    // The link's target exists on an ordinary Unix system, so a 404 for it doesn't merely mean a
    // dangling link.
    symlink("/etc/passwd", (folder + "/passwd.txt").c_str());
    return server::read_site(folder).site;
  }

  Response ask(const std::string& method, const std::string& target, const std::string& body = {},
               const std::string& type = "application/json", Request request = {}) {
    return ask_of(context_, method, target, body, type, std::move(request));
  }
  // Turns the callback interface into a plain call: the callback fulfils the promise and the test
  // blocks until it has. A request that is never answered would hang the test here. Method,
  // target, body and type overwrite what the request held; its other fields are kept, which is how
  // tests pass extra headers.
  static Response ask_of(server::ServerContext& context, const std::string& method,
                         const std::string& target, const std::string& body,
                         const std::string& type, Request request) {
    request.method = method;
    request.target = target;
    request.body = body;
    request.content_type = type;
    // Filled in only when the test gave no peer, so that the proxy tests can set their own.
    if (request.peer.empty()) request.peer = "192.0.2.1";
    std::promise<Response> answered;
    server::handle_request(context, request,
                           [&answered](Response response) { answered.set_value(response); });
    return answered.get_future().get();
  }
  // Starts with the body and adds pieces until the source reports the end. A response without a
  // piece source gives just its body.
  std::string all_pieces(Response& response) {
    std::string text = response.body, piece;
    while (response.pieces && response.pieces(piece)) text += piece;
    return text;
  }

  // The order of these members matters. They are built from top to bottom: the folder before
  // site() fills it, and the store before the committer and the context that refer to it. They are
  // destroyed in reverse, so nothing outlives what it refers to.
  test_support::TemporaryDirectory site_folder_{"server-site"};
  server_test::TestDatabase database_;
  std::unique_ptr<server::Store> store_;
  server::Committer committer_;
  server::ServerContext context_;
};

TEST_F(RoutesTest, AGameIsAnsweredWithItsSeedAndThenShowsInTheLogAndTheResult) {
  const Response answer = ask("POST", "/api/games", game_body(1, "down"));
  ASSERT_EQ(answer.status, 200) << answer.body;
  const json game = json::parse(answer.body);
  const std::optional<clock_random::WalkSeed> seed =
      clock_random::parse_seed(game["seed"].get<std::string>());
  ASSERT_TRUE(seed);
  // Replays the walk from the published seed alone, so the answer's end and steps must be
  // reproducible by anyone who has the seed.
  const game::WalkOutcome outcome = game::seeded_walk_outcome(*seed);
  EXPECT_EQ(game["end"], outcome.end);
  EXPECT_EQ(game["steps"], outcome.steps);
  // The game was sent with the choice down, so an end below zero is a win.
  EXPECT_EQ(game["verdict"], outcome.end < 0 ? "win" : "lose");
  EXPECT_EQ(game["generator"], "chacha20-24");
  EXPECT_EQ(game["number"], 1);
  EXPECT_LT(answer.body.size(), 8192u);

  // Sent again, the same game comes back.
  EXPECT_EQ(ask("POST", "/api/games", game_body(1, "down")).body, answer.body);

  Response csv = ask("GET", "/games.csv");
  ASSERT_EQ(csv.status, 200);
  EXPECT_EQ(csv.content_type, "text/csv; charset=utf-8");
  const std::string log = all_pieces(csv);
  const server::GamesChecked checked = server::check_games(log);
  EXPECT_EQ(checked.fault_count, 0) << log;
  EXPECT_EQ(checked.games, 1);
  EXPECT_NE(log.find(game["seed"].get<std::string>()), std::string::npos);
  EXPECT_EQ(log.find(player), std::string::npos) << "the player's own id is never published";

  const json result = json::parse(ask("GET", "/results.json").body);
  EXPECT_EQ(result["games"], 1);
  EXPECT_EQ(result["players"], 1);
  // With one game in the log, the head's hash must be that game's own.
  EXPECT_EQ(result["log"]["head_hash"], game["hash"]);
  // Asks with the player value from the answer, not with the id that was sent.
  const json own =
      json::parse(ask("GET", "/results.json?player=" + game["player"].get<std::string>()).body);
  EXPECT_EQ(own["player"]["games"], 1);
  const Response page = ask("GET", "/results");
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  EXPECT_NE(page.body.find("Games: 1, won"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find(game["hash"].get<std::string>()), std::string::npos);
  EXPECT_EQ(ask("GET", "/results.svg").body.substr(0, 4), "<svg");
}

TEST_F(RoutesTest, EveryResponseCarriesTheSecurityHeadersAndNoCrossSiteAccess) {
  // Mixes pages that succeed with an unknown path, a bad body and a method that is not allowed,
  // because the headers must also be on responses built by the error paths.
  const std::pair<std::string, std::string> asked[] = {
      {"GET", "/"},           {"GET", "/results"},        {"GET", "/results.json"},
      {"GET", "/games.csv"},  {"GET", "/nothing"},        {"POST", "/api/games"},
      {"DELETE", "/results"}, {"GET", "/api/experiment"},
  };
  for (const auto& [method, target] : asked) {
    const Response response = ask(method, target, "{}");
    SCOPED_TRACE(method + " " + target);
    EXPECT_NE(header(response, "Content-Security-Policy").find("frame-ancestors 'none'"),
              std::string::npos);
    EXPECT_EQ(header(response, "X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(header(response, "X-Frame-Options"), "DENY");
    EXPECT_EQ(header(response, "Referrer-Policy"), "no-referrer");
    // The helper gives an empty string for a missing header, so this expects that no other origin
    // is granted access.
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "");
  }
}

TEST_F(RoutesTest, EachRefusalHasItsStatus) {
  Request cross_site;
  // The value browsers send in Sec-Fetch-Site for a request started by another site.
  cross_site.fetch_site = "cross-site";
  struct Case {
    std::string method, target, body, type;
    Request request;
    int status;
  };
  // The first two cases carry a valid game, so only the content type or the origin can be the
  // reason for the refusal.
  const Case cases[] = {
      {"POST", "/api/games", game_body(2), "text/plain", {}, 415},
      {"POST", "/api/games", game_body(2), "application/json", cross_site, 403},
      {"POST", "/api/games", "{\"player\":1}", "application/json", {}, 400},
      {"POST", "/api/sessions", "{}", "application/json", {}, 400},
      {"POST", "/results", "{}", "application/json", {}, 404},
      {"GET", "/api/games", "", "", {}, 404},
      {"PUT", "/", "", "", {}, 405},
      {"OPTIONS", "/api/games", "", "", {}, 405},
      {"GET", "*", "", "", {}, 400},
      {"GET", "/results.json?player=xyz", "", "", {}, 400},
      {"GET", "/games.csv?after=-1", "", "", {}, 400},
      {"GET", "/games.csv?after=1x", "", "", {}, 400},
      {"GET", "/../etc/passwd", "", "", {}, 404},
  };
  for (const Case& c : cases) {
    const Response response = ask(c.method, c.target, c.body, c.type, c.request);
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.target << ": " << response.body;
    // Refusals must have a JSON body too, whichever check made them; accept only tests the syntax
    // and does not throw.
    EXPECT_TRUE(json::accept(response.body)) << response.body;
  }
  EXPECT_EQ(header(ask("PUT", "/"), "Allow"), "GET, HEAD, POST");
  // Shows that the valid games among the cases were refused before anything was written.
  EXPECT_EQ(store_->head().counts.games, 0);
}

TEST_F(RoutesTest, ThePagesFilesAreServedAsReadAndNothingElse) {
  const Response index = ask("GET", "/");
  EXPECT_EQ(index.status, 200);
  // The page is not sent byte for byte: a meta tag is inserted directly after the opening head
  // tag, and the rest follows unchanged.
  EXPECT_EQ(index.body,
            "<!doctype html><head>\n<meta name=\"mind-nudge-experiment\" content=\"shared\">"
            "<title>the page</title>");
  EXPECT_EQ(index.content_type, "text/html; charset=utf-8");
  Request again;
  // The tag was obtained from / and is sent with /index.html, so the 304 also shows that both
  // paths name the same content.
  again.if_none_match = header(index, "ETag");
  EXPECT_EQ(ask("GET", "/index.html", "", "", again).status, 304);
  EXPECT_EQ(ask("GET", "/page.js").content_type, "text/javascript; charset=utf-8");
  EXPECT_EQ(ask("GET", "/icons/icon.png").body, "png");
  // In order: a hidden file, an extension without a known type, a link out of the folder, and a
  // folder without and with its slash. All give 404, not a hint that something is there.
  for (const char* refused : {"/.hidden.js", "/notes.xyz", "/passwd.txt", "/icons", "/icons/"})
    EXPECT_EQ(ask("GET", refused).status, 404) << refused;
  const json experiment = json::parse(ask("GET", "/api/experiment").body);
  EXPECT_EQ(experiment["experiment"], "mind-nudge");
}

TEST_F(RoutesTest, TheLogComesInPiecesAndACopyFromAGameOnIsItsTail) {
  std::vector<server::DrawnGame> games;
  for (int i = 1; i <= 4500; ++i) games.push_back(server_test::drawn_game(i % 50, i, i));
  // Commits straight to the store in batches of 1000. The last batch starts at 4000 and is cut to
  // the 500 games left, which is what the min is for.
  for (size_t from = 0; from < games.size(); from += 1000) {
    const std::vector<server::DrawnGame> batch(
        games.begin() + static_cast<std::ptrdiff_t>(from),
        games.begin() + static_cast<std::ptrdiff_t>(std::min(from + 1000, games.size())));
    server::commit_batch(*store_, batch);
  }
  Response whole = ask("GET", "/games.csv");
  const server::GamesChecked checked = server::check_games(all_pieces(whole));
  EXPECT_EQ(checked.fault_count, 0);
  EXPECT_EQ(checked.games, 4500);
  Response tail = ask("GET", "/games.csv?after=4498");
  const std::string text = all_pieces(tail);
  EXPECT_EQ(text.substr(0, text.find('\n')), server::games_csv_header);
  // After game 4498 only 4499 and 4500 remain, so with the header there are three lines, each
  // ended by a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.substr(text.find('\n') + 1, 5), "4499,");
}

class LimitedRoutesTest : public RoutesTest {
 protected:
  // Static because the constructor calls it to make the base's argument, before the object's base
  // exists.
  static server::Limits limits() {
    server::Limits limits;
    limits.games_per_second_a_player = 1;
    limits.game_burst_a_player = 2;
    return limits;
  }
  LimitedRoutesTest() : RoutesTest(limits(), true) {}
};

TEST_F(LimitedRoutesTest, APlayerPastTheBurstWaitsAndTheProxysClientIsTheAddress) {
  EXPECT_EQ(ask("POST", "/api/games", game_body(1)).status, 200);
  EXPECT_EQ(ask("POST", "/api/games", game_body(2)).status, 200);
  // All three games are from one player. The burst of 2 covers the first two, and at one game a
  // second no token is back yet, provided the requests take less than a second together.
  const Response refused = ask("POST", "/api/games", game_body(3));
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(header(refused, "Retry-After"), "1");
  EXPECT_EQ(store_->head().counts.games, 2);

  // Behind a proxy on this machine, each forwarded client has its own
  // request limit; the proxy's address is not one client.
  server::Limits tight;
  tight.requests_per_second_an_address = 1;
  tight.request_burst_an_address = 1;
  // Shares the store and committer but has its own limits and no site files.
  server::ServerContext proxied(*store_, committer_, {}, tight, true);
  // With a burst of 1, counting by the peer, which is the same each time, would refuse the second
  // client already.
  for (const char* client : {"198.51.100.1", "198.51.100.2", "203.0.113.9, 198.51.100.3"}) {
    Request request;
    request.peer = "127.0.0.1";
    request.forwarded_for = client;
    EXPECT_EQ(ask_of(proxied, "GET", "/api/experiment", "", "", request).status, 200) << client;
  }
  // The first client again, while its single token is still spent, so the forwarded address is
  // what was counted.
  Request repeated;
  repeated.peer = "127.0.0.1";
  repeated.forwarded_for = "198.51.100.1";
  EXPECT_EQ(ask_of(proxied, "GET", "/api/experiment", "", "", repeated).status, 429);
}

TEST(RoutesAway, ADatabaseThatIsAwayIsA503AndTheServerGoesOn) {
  AwayStore away;
  server::Committer committer(away, 10, 10);
  server::ServerContext context(away, committer, {}, {}, false);
  for (const char* target :
       {"/api/games", "/api/sessions", "/results", "/results.json", "/games.csv"}) {
    Request request;
    // Only the two paths under /api have an a after the slash, and those are the ones that take a
    // POST.
    request.method = target[1] == 'a' ? "POST" : "GET";
    request.target = target;
    request.content_type = "application/json";
    request.peer = "192.0.2.1";
    // The bodies are valid, so the request gets past the checks and reaches the store; a faulty
    // one would give 400 and hide the 503.
    request.body = std::string(target) == "/api/sessions"
                       ? "{\"player\":\"" + std::string(player) + "\",\"games\":3}"
                       : game_body(1);
    std::promise<Response> answered;
    server::handle_request(context, request,
                           [&](Response response) { answered.set_value(response); });
    const Response response = answered.get_future().get();
    EXPECT_EQ(response.status, 503) << target;
    EXPECT_EQ(header(response, "Retry-After"), "1") << target;
  }
}

}  // namespace
