/*
 * Runs the server program and reads pages from it over loopback sockets. The constructor waits
 * until the program's output names its port; http_get then uses a fresh connection for each
 * request, reads to its close, cuts off the header and joins any chunks. A refused connection
 * gives an empty string.
 */
#include "tests/window/experiment_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace window_test {
namespace {

// Everything a connection gives until it closes.
std::string read_all(int socket) {
  std::string text;
  char piece[4096];
  // Ends at the peer's close (0) or an error (-1), keeping what came before. http_get asks for
  // "Connection: close" because a connection left open would block here.
  for (ssize_t got; (got = read(socket, piece, sizeof piece)) > 0;)
    text.append(piece, static_cast<size_t>(got));
  return text;
}

int connect_to(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(socket_fd);
    return -1;
  }
  return socket_fd;
}

}  // namespace

std::string http_get(int port, const std::string& path) {
  const int socket_fd = connect_to(port);
  if (socket_fd < 0) return {};
  const std::string request =
      "GET " + path + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";
  if (write(socket_fd, request.data(), request.size()) < 0) return {};
  const std::string answer = read_all(socket_fd);
  close(socket_fd);
  const size_t body = answer.find("\r\n\r\n");
  std::string text = body == std::string::npos ? "" : answer.substr(body + 4);
  // The log comes in chunks: "SIZE\r\nBYTES\r\n" ... "0\r\n\r\n".
  if (answer.find("Transfer-Encoding: chunked") == std::string::npos) return text;
  std::string joined;
  for (size_t at = 0; at < text.size();) {
    const size_t line_end = text.find("\r\n", at);
    // Sizes are hexadecimal. In "5\r\nhello\r\n0\r\n\r\n" line_end is 1, the bytes start at 3, and
    // at becomes 1 + 2 + 5 + 2 = 10, where size 0 ends the loop.
    const size_t size = std::stoul(text.substr(at, line_end - at), nullptr, 16);
    if (size == 0) break;
    joined += text.substr(line_end + 2, size);
    at = line_end + 2 + size + 2;
  }
  return joined;
}

Server::Server(const std::string& folder) {
  ProgramSetup setup;
  setup.program = MIND_NUDGE_SERVER_PROGRAM;
  setup.output = Stream::pipe;
  setup.arguments = {"--listen=127.0.0.1:0", "--database=sqlite:" + folder + "/games.sqlite"};
  run = std::make_unique<ProgramRun>(setup);
  // "mind-nudge-server: serving http://127.0.0.1:PORT/ with ..."
  static constexpr std::string_view serving = "serving http://127.0.0.1:";
  wait_until(10000ms, [&] {
    const std::string& output = run->output();
    const size_t at = output.find(serving);
    // The slash proves the port is complete: output cut off after "80" of "8080/" would otherwise
    // give port 80.
    if (at == std::string::npos || output.find('/', at + serving.size()) == std::string::npos)
      return false;
    port = std::atoi(output.c_str() + at + serving.size());
    return true;
  });
}

}  // namespace window_test
