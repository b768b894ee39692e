// libFuzzer target: bytes off the wire as the server takes them, one HTTP
// request parsed within the server's bounds and answered by its routes (a log
// in memory behind them), its answer read to the end. Nothing may crash,
// hang or leak; every answer is a status the server gives. The first byte
// picks what the rest is: the whole request, the body of a game or of a
// session's declaration, or the path of a GET.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <future>

#include "server/http_request.h"
#include "server/routes.h"
#include "tests/server/memory_store.h"

namespace {

struct Served {
  std::unique_ptr<server::Store> store = server_test::memory_store();
  server::Committer committer{*store, 100, 50};
  server::ServerContext context{*store, committer, {}, no_limits(), true};

  static server::Limits no_limits() {
    server::Limits limits;
    limits.games_per_second_a_player = 0;
    limits.games_per_second_an_address = 0;
    limits.requests_per_second_an_address = 0;
    return limits;
  }
};

// The request the input stands for.
std::string request_bytes(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto post = [&rest](const char* path) {
    return std::string("POST ") + path +
           " HTTP/1.1\r\nHost: fuzz\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(rest.size()) + "\r\n\r\n" + rest;
  };
  switch (data[0] % 4) {
    case 1:
      return post("/api/games");
    case 2:
      return post("/api/sessions");
    case 3:
      return "GET /" + rest + " HTTP/1.1\r\nHost: fuzz\r\n\r\n";
    default:
      return rest;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Served served;
  const std::string bytes = request_bytes(data, size);
  server::HttpParser parser;
  server::bound_parser(parser, server::HttpSettings{});
  boost::beast::error_code error;
  parser.eager(true);
  parser.put(boost::asio::buffer(bytes), error);
  if (!error && !parser.is_done()) parser.put_eof(error);
  if (error || !parser.is_done()) {
    const int status = server::refusal_status(error);
    if (status != 0 && status != 400 && status != 413 && status != 431) std::abort();
    return 0;
  }
  std::promise<server::Response> answered;
  server::handle_request(served.context, server::request_from(parser.get(), "127.0.0.1"),
                         [&answered](server::Response response) { answered.set_value(response); });
  server::Response response = answered.get_future().get();
  if (response.status < 200 || response.status > 599) std::abort();
  std::string piece;
  while (response.pieces && response.pieces(piece)) {
  }
  return 0;
}
