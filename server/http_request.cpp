/*
 * Sets the size limits on a Beast parser, turns its errors into statuses, and copies a parsed
 * message into a Request that no longer depends on the library.
 */
#include "server/http_request.h"

namespace server {

namespace http = boost::beast::http;

void bound_parser(HttpParser& parser, const HttpSettings& settings) {
  parser.header_limit(static_cast<uint32_t>(settings.most_header_bytes));
  parser.body_limit(settings.most_body_bytes);
}

int refusal_status(const boost::beast::error_code& error) {
  if (error == http::error::body_limit) return 413;
  if (error == http::error::header_limit) return 431;
  // These two belong to the same category as the parse errors, so they must be picked out before
  // the category test below would give them 400.
  if (error == http::error::end_of_stream || error == http::error::partial_message) return 0;
  if (error.category() == http::make_error_code(http::error::bad_target).category()) return 400;
  return 0;
}

Request request_from(http::request<http::string_body>& message, const std::string& peer) {
  Request request;
  request.method = std::string(message.method_string());
  request.target = std::string(message.target());
  // A header that was not sent becomes an empty string, here and below.
  request.content_type = std::string(message[http::field::content_type]);
  request.origin = std::string(message[http::field::origin]);
  request.fetch_site = std::string(message["Sec-Fetch-Site"]);
  request.forwarded_for = std::string(message["X-Forwarded-For"]);
  request.if_none_match = std::string(message[http::field::if_none_match]);
  request.peer = peer;
  request.body = std::move(message.body());
  return request;
}

}  // namespace server
