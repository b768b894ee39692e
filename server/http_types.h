#pragma once
// A request as the server's pages and interface see it, and their response,
// apart from the HTTP library that carries them (http_server.h), so that the
// routes can be tested and fuzzed without a socket.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace server {

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path and query: "/results.json?player=..."
  std::string body;
  std::string content_type;
  std::string origin;         // the Origin header, when sent
  std::string fetch_site;     // Sec-Fetch-Site, when sent: "same-origin", "cross-site", ...
  std::string forwarded_for;  // X-Forwarded-For, when sent
  std::string if_none_match;  // If-None-Match, when sent
  std::string peer;           // the address the connection came from
};

struct Response {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // beyond the type and length
  // When set, the body comes in pieces instead: each call gives the next
  // piece in `piece` and says whether there was one (a response too long to
  // hold, such as /games.csv). It runs on the connection's thread.
  std::function<bool(std::string& piece)> pieces;
  bool close = false;  // close the connection after it
};

using Respond = std::function<void(Response)>;

}  // namespace server
