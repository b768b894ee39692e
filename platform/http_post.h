#pragma once
// One JSON request to a server, as the shared experiment's client sends it:
// libcurl on Linux (posix/http_post.cpp), WinHTTP on Windows
// (windows/http_post.cpp). Redirects are not followed; https checks the
// server's certificate.

#include <string>

namespace platform {

struct HttpAnswer {
  int status = 0;     // the HTTP status; 0 when no answer came
  std::string body;   // the answer's body
  std::string error;  // why no answer came
  bool sent = false;  // whether the request may have reached the server
};

// POSTs `body` (application/json) to `url`, waiting at most `seconds` in all.
HttpAnswer post_json(const std::string& url, const std::string& body, int seconds);

}  // namespace platform
