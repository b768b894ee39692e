#pragma once
// A display name of the test's own that refuses its first connection: the
// connection is accepted and closed at once, as a busy X server's full listen
// queue does to a client now and then. Every later connection is relayed to a
// real server, so that a client which tries again gets a working display.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/xvfb_server.h"

namespace window_test {

class RefusingDisplay {
 public:
  // Listens on a free display number; throws std::runtime_error when none is free.
  explicit RefusingDisplay(const XvfbServer& server);
  ~RefusingDisplay();
  RefusingDisplay(const RefusingDisplay&) = delete;
  RefusingDisplay& operator=(const RefusingDisplay&) = delete;

  // Its DISPLAY value, for example ":600".
  const std::string& display_name() const { return display_name_; }
  // The connections it has accepted so far, the refused one included.
  int connections() const { return connections_.load(); }

 private:
  struct Relay {
    int client = -1;
    int server = -1;
  };
  void run();
  void accept_connection();
  // Copies what is waiting on `from` to `to`; false once either side closed.
  static bool pass_on(int from, int to);

  std::string display_name_;
  std::string server_path_;  // the real server's socket
  int listen_fd_ = -1;
  int stop_fds_[2] = {-1, -1};
  std::vector<Relay> relays_;
  std::atomic<int> connections_{0};
  std::thread thread_;
};

// A display number on which no X server listens, as ":N".
std::string unused_display_name();

}  // namespace window_test
