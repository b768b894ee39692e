#pragma once
// HTTP/1.1 for the server, with Boost.Beast over Asio: a few threads serve any
// number of connections, each waiting without a thread of its own. Every
// request is bounded: its header and body in bytes, and the time from the
// wait for it to its last byte, and the time its answer may take to go out;
// the connections, all told and from one address, are bounded too. A request
// that breaks a bound or HTTP's rules is answered with its 4xx and its
// connection closed.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "server/http_types.h"

namespace server {

struct HttpSettings {
  std::string host = "127.0.0.1";
  unsigned short port = 0;  // 0: any free port
  int threads = 4;
  size_t most_header_bytes = 8 * 1024;
  size_t most_body_bytes = 16 * 1024;
  std::chrono::seconds request_time{30};  // from the wait for a request to its last byte
  size_t most_connections = 10'000;
  size_t most_connections_an_address = 512;
};

using RequestHandler = std::function<void(Request, Respond)>;

// Serves `handler` at the settings' address, and tells `listening` the
// address ("127.0.0.1:8090") once it listens. Once SIGTERM or SIGINT has come
// and every request then under way has had its answer (or 10 s later), calls
// `finish`, which must end whatever may still answer a request (the
// committer's waiting games), and returns. Throws std::runtime_error when it
// cannot listen.
void serve_http(const HttpSettings& settings, const RequestHandler& handler,
                const std::function<void(const std::string& address)>& listening,
                const std::function<void()>& finish);

}  // namespace server
