#pragma once
// What the server answers at each address: the page at / and its files, the
// experiment's interface under /api/, the pooled result at /results (with
// /results.json and /results.svg), and every game at /games.csv. Every
// response carries the same security headers and no cross-site access.

#include <string_view>

#include "server/http_types.h"
#include "server/server_context.h"

namespace server {

// Answers `request` by calling `respond` once, on this thread or, for a game,
// on the committer's once the game is committed.
void handle_request(ServerContext& context, const Request& request, Respond respond);

// A refusal: {"error": reason} with its status, and the security headers.
Response error_response(int status, std::string_view reason);
// The headers every response carries (the type of content it may run, no
// framing, no sniffing, no referrer, no cross-origin use).
void add_security_headers(Response& response);

}  // namespace server
