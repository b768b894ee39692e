// The server's own routes, database and committer served by cpp-httplib
// instead of Boost.Beast, for the README's comparison of the two on the same
// load (bench/server_load.py --http-choice). cpp-httplib gives each
// connection a thread of its pool for as long as it is kept alive, and each
// request waits on that thread for its commit.
//
//   httplib_server PORT DATABASE_FILE [POOL_THREADS]

#include <httplib.h>

#include <future>
#include <iostream>

#include "server/routes.h"
#include "server/sqlite_store.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: httplib_server PORT DATABASE_FILE [POOL_THREADS]\n";
    return 2;
  }
  std::unique_ptr<server::Store> store = server::open_sqlite_store(argv[2]);
  server::Committer committer(*store, 20'000, 1'000);
  server::Limits limits;
  limits.games_per_second_a_player = 0;
  limits.games_per_second_an_address = 0;
  limits.requests_per_second_an_address = 0;
  server::ServerContext context(*store, committer, {}, limits, false);

  httplib::Server http;
  if (argc > 3) {
    const int threads = std::stoi(argv[3]);
    http.new_task_queue = [threads] {
      return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
  }
  // Without it each answer waits out the client's delayed acknowledgement.
  http.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  const auto serve = [&context](const httplib::Request& asked, httplib::Response& answer) {
    server::Request request;
    request.method = asked.method;
    request.target = asked.target;
    request.body = asked.body;
    request.content_type = asked.get_header_value("Content-Type");
    request.peer = asked.remote_addr;
    std::promise<server::Response> answered;
    server::handle_request(
        context, request, [&answered](server::Response response) { answered.set_value(response); });
    server::Response response = answered.get_future().get();
    answer.status = response.status;
    for (const auto& [name, value] : response.headers) answer.set_header(name, value);
    answer.set_content(response.body, response.content_type);
  };
  http.Get(".*", serve);
  http.Post(".*", serve);
  std::cout << "httplib_server: serving 127.0.0.1:" << argv[1] << std::endl;
  http.listen("127.0.0.1", std::stoi(argv[1]));
}
