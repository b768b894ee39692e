#pragma once
// The real mind-nudge-server for the window tests of the shared experiment,
// and a page of it read as a client would.

#include <memory>
#include <string>

#include "tests/window/program_run.h"

namespace window_test {

// The body of GET `path` from the server at 127.0.0.1:`port` (its chunks
// joined); empty when it cannot be had.
std::string http_get(int port, const std::string& path);

// The real server on a free port of 127.0.0.1, its log in SQLite in
// `folder`; `port` is 0 when it did not start.
struct Server {
  explicit Server(const std::string& folder);
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::unique_ptr<ProgramRun> run;
  int port = 0;
};

}  // namespace window_test
