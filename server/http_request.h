#pragma once
// A request as Boost.Beast parses it, within the server's bounds, turned into
// the routes' Request; and the refusal each way of breaking HTTP's rules or a
// bound gets. The connections (http_server.cpp) and the fuzz target share it.

#include "server/beast.h"
#include "server/http_server.h"

namespace server {

using HttpParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// A parser for one request, bounded as `settings` say.
void bound_parser(HttpParser& parser, const HttpSettings& settings);

// The status a request that failed to parse with `error` is refused with
// (400, 413, 431), or 0 when no answer is due (the client went away).
int refusal_status(const boost::beast::error_code& error);

// The routes' view of a parsed request from `peer`; its body is moved out.
Request request_from(boost::beast::http::request<boost::beast::http::string_body>& message,
                     const std::string& peer);

}  // namespace server
