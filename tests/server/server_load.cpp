// server_load: players playing games on mind-nudge-server as fast as its
// answers come (or at a given rate), for the load measurements and the fault
// tests. Each player is one connection with an id of its own; its games go to
// the servers named, spread player by player. It runs for a bounded time and
// prints what it saw: the answers by status, games a second, the latency of
// the answered games (p50, p99, the longest), and the connections it lost.
//
//   server_load --servers=127.0.0.1:8090[,...] --players=N --seconds=S
//               [--rate=GAMES_A_SECOND_EACH] [--threads=T]
//               [--answers=FILE] [--unanswered=FILE] [--resend=FILE]
//
// --answers appends "player game number hash" for each game answered 200;
// --unanswered appends "player game" for each game sent whose answer did
// not come (the connection broke, a 5xx); --resend sends those games again,
// each once, and no new ones. After a 5xx a player waits 100 ms, as a client
// told to try again later would.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "server/beast.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Settings {
  std::vector<tcp::endpoint> servers;
  int players = 1;
  double seconds = 5;
  double rate = 0;  // games a second each; 0: as fast as answered
  int threads = 2;
  std::string answers_file, unanswered_file, resend_file;
};

struct Game {
  std::string player, key;
};

// What every player adds to, under one lock.
struct Tally {
  std::mutex mutex;
  std::map<int, int64_t> statuses;
  std::vector<double> latencies_ms;  // of the games answered 200
  int64_t broken_connections = 0;
  std::vector<std::string> answered, unanswered;
  std::vector<Game> to_resend;
  size_t next_resend = 0;
};

std::string random_hex(std::mt19937_64& random) {
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random()),
                static_cast<unsigned long long>(random()));
  return text;
}

class Player : public std::enable_shared_from_this<Player> {
 public:
  Player(net::io_context& io, const Settings& settings, Tally& tally, tcp::endpoint server,
         uint64_t seed, Clock::time_point end)
      : stream_(net::make_strand(io)),
        timer_(stream_.get_executor()),
        settings_(settings),
        tally_(tally),
        server_(server),
        random_(seed),
        end_(end) {
    id_ = random_hex(random_);
  }

  // A paced player starts after a pause of its own, as its later games do,
  // so that the players do not all send their first game at once.
  void start() {
    wait_then([self = shared_from_this()] { self->connect(); });
  }

 private:
  void connect() {
    if (Clock::now() >= end_) return;
    stream_.expires_after(std::chrono::seconds(10));
    stream_.async_connect(server_, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->lost(false);
      // As libcurl does: a request goes out at once, not held for an acknowledgement.
      beast::error_code ignored;
      self->stream_.socket().set_option(tcp::no_delay(true), ignored);
      self->play();
    });
  }

  // The next game: one to send again, or a new one.
  void play() {
    if (Clock::now() >= end_) {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
      return;
    }
    if (!pending_) {
      const std::scoped_lock lock(tally_.mutex);
      if (tally_.next_resend < tally_.to_resend.size())
        pending_ = tally_.to_resend[tally_.next_resend++];
    }
    if (!pending_ && !settings_.resend_file.empty()) return;  // every game sent again
    if (!pending_) pending_ = Game{id_, random_hex(random_)};
    request_ = {http::verb::post, "/api/games", 11};
    request_.set(http::field::host, "localhost");
    request_.set(http::field::content_type, "application/json");
    request_.keep_alive(true);
    request_.body() = nlohmann::json{{"player", pending_->player},
                                     {"game", pending_->key},
                                     {"choice", random_() % 2 ? "up" : "down"}}
                          .dump();
    request_.prepare_payload();
    sent_at_ = Clock::now();
    stream_.expires_after(std::chrono::seconds(30));
    http::async_write(stream_, request_,
                      [self = shared_from_this()](beast::error_code error, size_t) {
                        if (error) return self->lost(true);
                        self->response_ = {};
                        http::async_read(self->stream_, self->buffer_, self->response_,
                                         [self](beast::error_code error, size_t) {
                                           if (error) return self->lost(true);
                                           self->answered();
                                         });
                      });
  }

  void answered() {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent_at_).count();
    const int status = static_cast<int>(response_.result_int());
    {
      const std::scoped_lock lock(tally_.mutex);
      ++tally_.statuses[status];
      if (status == 200) {
        tally_.latencies_ms.push_back(ms);
        const nlohmann::json answer = nlohmann::json::parse(response_.body(), nullptr, false);
        if (!answer.is_discarded() && answer.contains("number"))
          tally_.answered.push_back(pending_->player + " " + pending_->key + " " +
                                    std::to_string(answer["number"].get<int64_t>()) + " " +
                                    answer["hash"].get<std::string>());
      } else if (status >= 500) {
        tally_.unanswered.push_back(pending_->player + " " + pending_->key);
      }
    }
    pending_.reset();
    if (status >= 500) {
      timer_.expires_after(std::chrono::milliseconds(100));
      return timer_.async_wait([self = shared_from_this()](beast::error_code) {
        self->response_.keep_alive() ? self->play() : self->reconnect();
      });
    }
    if (!response_.keep_alive()) {
      return wait_then([self = shared_from_this()] { self->reconnect(); });
    }
    wait_then([self = shared_from_this()] { self->play(); });
  }

  void reconnect() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
    connect();
  }

  // The connection broke (or never came): a game on its way counts as
  // unanswered; the player connects again after a moment.
  void lost(bool game_on_its_way) {
    {
      const std::scoped_lock lock(tally_.mutex);
      ++tally_.broken_connections;
      if (game_on_its_way && pending_)
        tally_.unanswered.push_back(pending_->player + " " + pending_->key);
    }
    pending_.reset();
    beast::error_code ignored;
    stream_.socket().close(ignored);
    timer_.expires_after(std::chrono::milliseconds(50));
    timer_.async_wait([self = shared_from_this()](beast::error_code) { self->connect(); });
  }

  // Runs `next` at once, or after a pause drawn for the player's rate; a
  // player whose pause would end after the run's end stops now.
  template <class Next>
  void wait_then(Next next) {
    if (settings_.rate <= 0) return next();
    std::exponential_distribution<double> pause(settings_.rate);
    const auto wait = std::chrono::microseconds(static_cast<int64_t>(pause(random_) * 1e6));
    if (Clock::now() + wait >= end_) return;
    timer_.expires_after(wait);
    timer_.async_wait([next](beast::error_code) { next(); });
  }

  beast::tcp_stream stream_;
  net::steady_timer timer_;
  const Settings& settings_;
  Tally& tally_;
  tcp::endpoint server_;
  std::mt19937_64 random_;
  Clock::time_point end_;
  std::string id_;
  std::optional<Game> pending_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  beast::flat_buffer buffer_;
  Clock::time_point sent_at_;
};

tcp::endpoint endpoint_of(const std::string& text) {
  const size_t colon = text.rfind(':');
  return {net::ip::make_address(text.substr(0, colon)),
          static_cast<unsigned short>(std::stoi(text.substr(colon + 1)))};
}

Settings read_settings(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals), value = argument.substr(equals + 1);
    if (name == "--servers") {
      for (size_t start = 0; start <= value.size();) {
        const size_t comma = std::min(value.find(',', start), value.size());
        settings.servers.push_back(endpoint_of(value.substr(start, comma - start)));
        start = comma + 1;
      }
    } else if (name == "--players") {
      settings.players = std::stoi(value);
    } else if (name == "--seconds") {
      settings.seconds = std::stod(value);
    } else if (name == "--rate") {
      settings.rate = std::stod(value);
    } else if (name == "--threads") {
      settings.threads = std::stoi(value);
    } else if (name == "--answers") {
      settings.answers_file = value;
    } else if (name == "--unanswered") {
      settings.unanswered_file = value;
    } else if (name == "--resend") {
      settings.resend_file = value;
    } else {
      throw std::runtime_error("unknown option " + argument);
    }
  }
  if (settings.servers.empty()) throw std::runtime_error("--servers names none");
  return settings;
}

void append_lines(const std::string& file, const std::vector<std::string>& lines) {
  if (file.empty()) return;
  std::ofstream out(file, std::ios::app);
  for (const std::string& line : lines) out << line << "\n";
}

double percentile(std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const size_t at =
      std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())));
  return sorted[at];
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  try {
    settings = read_settings(argc, argv);
  } catch (const std::exception& refusal) {
    std::cerr << "server_load: " << refusal.what() << "\n";
    return 2;
  }
  Tally tally;
  if (!settings.resend_file.empty()) {
    std::ifstream in(settings.resend_file);
    for (Game game; in >> game.player >> game.key;) tally.to_resend.push_back(game);
  }
  net::io_context io(settings.threads);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end =
      start + std::chrono::microseconds(static_cast<int64_t>(settings.seconds * 1e6));
  std::random_device seeds;
  for (int i = 0; i < settings.players; ++i) {
    const tcp::endpoint server = settings.servers[static_cast<size_t>(i) % settings.servers.size()];
    std::make_shared<Player>(io, settings, tally, server, (uint64_t{seeds()} << 32) | seeds(), end)
        ->start();
  }
  std::vector<std::thread> threads;
  for (int i = 1; i < settings.threads; ++i) threads.emplace_back([&io] { io.run(); });
  io.run();
  for (std::thread& thread : threads) thread.join();
  const double took = std::chrono::duration<double>(Clock::now() - start).count();

  append_lines(settings.answers_file, tally.answered);
  append_lines(settings.unanswered_file, tally.unanswered);
  std::sort(tally.latencies_ms.begin(), tally.latencies_ms.end());
  nlohmann::json report{{"seconds", took},
                        {"players", settings.players},
                        {"answered", tally.latencies_ms.size()},
                        {"games_per_second", static_cast<double>(tally.latencies_ms.size()) / took},
                        {"p50_ms", percentile(tally.latencies_ms, 0.50)},
                        {"p90_ms", percentile(tally.latencies_ms, 0.90)},
                        {"p99_ms", percentile(tally.latencies_ms, 0.99)},
                        {"p999_ms", percentile(tally.latencies_ms, 0.999)},
                        {"max_ms", tally.latencies_ms.empty() ? 0 : tally.latencies_ms.back()},
                        {"broken_connections", tally.broken_connections},
                        {"unanswered", tally.unanswered.size()},
                        {"resent", tally.next_resend}};
  for (const auto& [status, count] : tally.statuses)
    report["statuses"][std::to_string(status)] = count;
  std::cout << report.dump() << std::endl;
  return 0;
}
