/*
 * Stands between an X client and a real X server on a local socket. The constructor claims a free
 * display number, opens a stop pipe and starts a thread, which from then on alone handles the
 * relay list. That thread polls the pipe, the listener and both ends of each relay, copying bytes
 * across in either direction. The first connection is closed unanswered; later ones are paired
 * with a new connection to the real server. The destructor writes to the pipe, joins the thread
 * and then closes the descriptors.
 */
#include "tests/window/refusing_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace window_test {
namespace {

// Far above the numbers Xvfb picks for itself; the unused names have a range of
// their own, so that no test takes another's refusing display for an unused one.
constexpr int first_number = 600;
constexpr int last_number = 799;
constexpr int first_unused_number = 800;
constexpr int last_unused_number = 999;

sockaddr_un unix_address(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // An abstract name starts with a zero byte; Xlib tries it before the file.
  std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
  return address;
}

std::string socket_path(int number) {
  return "/tmp/.X11-unix/X" + std::to_string(number);
}

// A listening socket on the abstract name of display `number`; -1 when taken.
int listen_on(int number) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const std::string path = socket_path(number);
  const sockaddr_un address = unix_address(path, true);
  // An abstract name is as long as the address says: the zero byte and the path.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  // A socket file also counts as taken: a server may hold the path without holding the abstract
  // name, and then bind alone would succeed.
  if (access(path.c_str(), F_OK) == 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int connect_to(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = unix_address(path, false);
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would by default end the
    // whole test program. The loop is needed because send may take only part of the data.
    const ssize_t count = send(fd, data, size, MSG_NOSIGNAL);
    if (count <= 0) return false;
    data += count;
    size -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

// A server named ":99" gives the number 99 and so the path "/tmp/.X11-unix/X99". The thread starts
// last because run() reads the listener and the pipe without a lock.
RefusingDisplay::RefusingDisplay(const XvfbServer& server)
    : server_path_(socket_path(std::stoi(server.display_name().substr(1)))) {
  for (int number = first_number; number <= last_number && listen_fd_ < 0; ++number) {
    listen_fd_ = listen_on(number);
    if (listen_fd_ >= 0) display_name_ = ":" + std::to_string(number);
  }
  if (listen_fd_ < 0) throw std::runtime_error("no free display number to listen on");
  if (pipe2(stop_fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { run(); });
}

RefusingDisplay::~RefusingDisplay() {
  const char stop = 0;
  if (write(stop_fds_[1], &stop, 1) != 1) {
    // The relay thread ends with the test program.
  }
  // Until the join returns, the thread may still change relays_ or poll these descriptors, so
  // closing comes after it.
  thread_.join();
  for (const Relay& relay : relays_) {
    close(relay.client);
    close(relay.server);
  }
  for (int fd : {listen_fd_, stop_fds_[0], stop_fds_[1]}) close(fd);
}

void RefusingDisplay::accept_connection() {
  const int client = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return;
  // fetch_add returns the count before the addition, so 0 marks the first connection. The counter
  // is atomic because the test reads it from another thread.
  if (connections_.fetch_add(1) == 0) {
    close(client);  // the refusal
    return;
  }
  const int server = connect_to(server_path_);
  if (server < 0) {
    close(client);
    return;
  }
  relays_.push_back({client, server});
}

bool RefusingDisplay::pass_on(int from, int to) {
  char buffer[65536];
  const ssize_t count = read(from, buffer, sizeof buffer);
  return count > 0 && write_all(to, buffer, static_cast<size_t>(count));
}

void RefusingDisplay::run() {
  for (;;) {
    // Slots 0 and 1 are the pipe and the listener; relay i has slots 2 + 2i and 3 + 2i, so relay 1
    // has 4 and 5.
    std::vector<pollfd> watched = {{stop_fds_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}};
    for (const Relay& relay : relays_) {
      watched.push_back({relay.client, POLLIN, 0});
      watched.push_back({relay.server, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) return;
    for (size_t i = 0; i < relays_.size(); ++i) {
      const Relay relay = relays_[i];
      const bool client_open =
          watched[2 + 2 * i].revents == 0 || pass_on(relay.client, relay.server);
      const bool server_open =
          watched[3 + 2 * i].revents == 0 || pass_on(relay.server, relay.client);
      if (!client_open || !server_open) {
        close(relay.client);
        close(relay.server);
        // Only marked here: erasing inside the loop would shift later relays away from their slots
        // in watched.
        relays_[i] = {-1, -1};
      }
    }
    std::erase_if(relays_, [](const Relay& relay) { return relay.client < 0; });
    // Accepting comes last, since a relay added before the loop would have no slot in watched.
    if (watched[1].revents != 0) accept_connection();
  }
}

std::string unused_display_name() {
  for (int number = first_unused_number; number <= last_unused_number; ++number) {
    const int fd = listen_on(number);
    if (fd < 0) continue;
    // Closing the socket frees its abstract name, so nothing listens there when the caller uses
    // it.
    close(fd);
    return ":" + std::to_string(number);
  }
  throw std::runtime_error("no unused display number");
}

}  // namespace window_test
