// --experiment against a server in a real window: against the real
// mind-nudge-server the game is in /games.csv with the seed the window's own
// record keeps, and the title says "shared experiment"; with no server the
// game is practice, said on standard error and in the title; and a server
// whose verdict is not its seed's walk's is said to differ and kept.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "game/walk_outcome.h"
#include "tests/support/temporary_directory.h"
#include "tests/window/experiment_server.h"
#include "tests/window/game_screens.h"
#include "tests/window/program_run.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using test_support::file_text;

// A line's comma-separated fields.
std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
    fields.push_back(line.substr(start, comma - start));
  fields.push_back(line.substr(start, line.find('\n', start) - start));
  return fields;
}

// Binds `socket_fd` to a port of 127.0.0.1 the system chooses, and gives it.
int bind_to_loopback(int socket_fd) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(socket_fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// A port of 127.0.0.1 that nothing listens on.
int unused_port() {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  const int port = bind_to_loopback(socket_fd);
  close(socket_fd);
  return port;
}

// The game's own record's lines after the header and the session's declaration.
std::vector<std::string> game_lines(const std::string& record) {
  std::vector<std::string> lines;
  const std::string text = file_text(record);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.find(",game,") != std::string::npos) lines.push_back(line);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// One game in the window with `arguments`, chosen up; the field at its end.
struct OneGame {
  std::optional<ModePicture> field;
  std::string title;
  std::string errors;
};

void play_one_game(const std::string& state_home, std::vector<std::string> arguments,
                   OneGame& game) {
  ProgramSetup setup;
  setup.environment = {"XDG_STATE_HOME=" + state_home};
  setup.error = Stream::pipe;
  setup.arguments = std::move(arguments);
  WindowSession session(setup);
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("u\n");
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, game.field));
  wait_until(5000ms,
             [&] { return session.title().value_or("").find(" of 1 won") != std::string::npos; });
  game.title = session.title().value_or("");
  session.type("q\n");
  session.program().wait_exit(5000ms);
  game.errors = session.program().error_output();
}

TEST(ExperimentWindow, AGameOfTheSharedExperimentIsInTheServersLogWithTheRecordsSeed) {
  const test_support::TemporaryDirectory temporary("experiment_window");
  const Server server(temporary.path());
  ASSERT_NE(server.port, 0) << server.run->output();
  OneGame game;
  ASSERT_NO_FATAL_FAILURE(play_one_game(
      temporary.path(), {"--unpaced", "--session=1", "--experiment=" + server.url()}, game));
  EXPECT_NE(game.title.find(" - shared experiment"), std::string::npos) << game.title;
  EXPECT_EQ(game.errors, "");

  const std::string log = http_get(server.port, "/games.csv");
  const std::vector<std::string> lines = game_lines(temporary.path() + "/mind-nudge/record.csv");
  ASSERT_EQ(lines.size(), 1u);
  // The header, then game 1: number, time, player, choice, seed, generator,
  // end, steps, verdict, ...
  ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  const std::vector<std::string> row = fields_of(log.substr(log.find('\n') + 1));
  ASSERT_GE(row.size(), 9u) << log;
  EXPECT_EQ(row[0], "1");
  EXPECT_EQ(row[3], "up");
  EXPECT_EQ(row[5], "chacha20-24");
  EXPECT_NE(lines[0].find("," + row[4] + ",chacha20-24"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(",game,up," + row[6] + "," + row[8] + "," + row[7] + ","),
            std::string::npos)
      << lines[0];
  EXPECT_TRUE(row_text(*game.field, 14).starts_with(row[8] == "win" ? "You Win!" : "You Lose!"));
  // The player's id is kept for the next run, and only its hash is published.
  const std::string id = file_text(temporary.path() + "/mind-nudge/experiment-player");
  ASSERT_EQ(id.size(), 33u) << id;
  EXPECT_EQ(log.find(id.substr(0, 32)), std::string::npos);
}

TEST(ExperimentWindow, WithNoServerTheGameIsPracticeAndSaysSo) {
  const test_support::TemporaryDirectory temporary("experiment_window");
  const std::string url = "http://127.0.0.1:" + std::to_string(unused_port());
  OneGame game;
  ASSERT_NO_FATAL_FAILURE(
      play_one_game(temporary.path(), {"--unpaced", "--session=1", "--experiment=" + url}, game));
  EXPECT_TRUE(game.title.ends_with(" - shared experiment unreachable: practice")) << game.title;
  EXPECT_NE(game.errors.find("mind-nudge: the shared experiment at " + url + " cannot be reached"),
            std::string::npos)
      << game.errors;
  EXPECT_NE(game.errors.find("this game is practice"), std::string::npos) << game.errors;
  const std::vector<std::string> lines = game_lines(temporary.path() + "/mind-nudge/record.csv");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(",clock,,,,"), std::string::npos) << "a practice game: " << lines[0];
}

// A server of the test's own that declares any session and answers each
// game with `answer`.
class CannedServer {
 public:
  explicit CannedServer(std::string answer) : answer_(std::move(answer)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = bind_to_loopback(listener_);
    listen(listener_, 4);
    thread_ = std::thread([this] { serve(); });
  }
  ~CannedServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void serve() {
    for (int connection; (connection = accept(listener_, nullptr, nullptr)) >= 0;) {
      std::string asked;
      char piece[4096];
      for (ssize_t got; (got = read(connection, piece, sizeof piece)) > 0;) {
        asked.append(piece, static_cast<size_t>(got));
        // Each whole request (its header and its body of Content-Length) gets its answer.
        for (size_t end; (end = asked.find("\r\n\r\n")) != std::string::npos;) {
          const std::string header = asked.substr(0, end);
          static constexpr std::string_view length_field = "Content-Length: ";
          const size_t length_at = header.find(length_field);
          const size_t body =
              length_at == std::string::npos
                  ? 0
                  : std::strtoul(header.c_str() + length_at + length_field.size(), nullptr, 10);
          if (asked.size() < end + 4 + body) break;
          const bool session = header.starts_with("POST /api/sessions");
          const std::string text =
              session ? R"({"session":"5e55e55e5e55e55e5e55e55e5e55e55e","games":1})" : answer_;
          const std::string reply = std::string("HTTP/1.1 ") + (session ? "201" : "200") +
                                    " OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(text.size()) + "\r\n\r\n" + text;
          if (write(connection, reply.data(), reply.size()) < 0) break;
          asked.erase(0, end + 4 + body);
        }
      }
      close(connection);
    }
  }

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(ExperimentWindow, AServerVerdictUnlikeItsSeedsWalkIsSaidAndKept) {
  clock_random::WalkSeed seed;
  seed.bytes[0] = 7;
  const game::WalkOutcome walk = game::seeded_walk_outcome(seed);
  // The server says the walk ended at the other mark.
  const bool server_says_win = walk.end < 0;  // chosen up
  const CannedServer server(R"({"number":1,"seed":")" + clock_random::seed_text(seed) +
                            R"(","generator":"chacha20-24","end":)" + std::to_string(-walk.end) +
                            R"(,"steps":)" + std::to_string(walk.steps) + R"(,"verdict":")" +
                            (server_says_win ? "win" : "lose") + R"(","hash":"00","player":"00"})");
  const test_support::TemporaryDirectory temporary("experiment_window");
  OneGame game;
  ASSERT_NO_FATAL_FAILURE(play_one_game(
      temporary.path(), {"--unpaced", "--session=1", "--experiment=" + server.url()}, game));
  EXPECT_NE(game.errors.find("the shared experiment's game 1: its seed's walk here ends at " +
                             std::to_string(walk.end)),
            std::string::npos)
      << game.errors;
  EXPECT_NE(game.errors.find("its verdict is kept"), std::string::npos) << game.errors;
  // The walk shown is the seed's; the record keeps the server's verdict.
  EXPECT_TRUE(row_text(*game.field, 14).starts_with(walk.end > 0 ? "You Win!" : "You Lose!"));
  const std::vector<std::string> lines = game_lines(temporary.path() + "/mind-nudge/record.csv");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(",game,up," + std::to_string(-walk.end) + "," +
                          (server_says_win ? "win" : "lose") + ","),
            std::string::npos)
      << lines[0];
}

}  // namespace
}  // namespace window_test
