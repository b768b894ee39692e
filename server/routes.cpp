/*
 * Takes each HTTP request from its address to a response. The request limit comes first, then the
 * target is split into path and query, and the method decides the way on. GET and HEAD are
 * answered at once from the results, the log or the site's files; POST passes its respond callback
 * on, because a game is answered only when it has been committed. The responses made here go
 * through one of two builders, which add the security headers. The shared state, such as the
 * store, the limiters and the cached results, lives in the ServerContext.
 */
#include "server/routes.h"

#include <charconv>

#include "server/api.h"
#include "server/protocol.h"

namespace server {
namespace {

// The most rows /games.csv reads from the database at a time.
constexpr int64_t rows_a_piece = 2000;

// Both are views into the request's own target, so they must not outlive the request.
struct Target {
  std::string_view path;
  std::string_view query;
};

// Cuts at the first question mark: "/games.csv?after=10" becomes "/games.csv" and "after=10".
// Without one the query is empty, the same as with a bare question mark at the end.
Target split_target(std::string_view target) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) return {target, {}};
  return {target.substr(0, question), target.substr(question + 1)};
}

// The value of `name` in a query of name=value pairs; nothing when absent.
std::optional<std::string_view> query_value(std::string_view query, std::string_view name) {
  // Walks the pairs from the left, so the first of several equal names wins. In "x=1&after=10" the
  // pair "x=1" is passed over and "after" yields "10". A name without an equals sign counts as
  // present with an empty value, and values are returned as sent, without percent-decoding.
  while (!query.empty()) {
    const size_t ampersand = query.find('&');
    const std::string_view pair = query.substr(0, ampersand);
    const size_t equals = pair.find('=');
    if (pair.substr(0, equals) == name)
      return equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
    if (ampersand == std::string_view::npos) break;
    query.remove_prefix(ampersand + 1);
  }
  return std::nullopt;
}

// The default "no-cache" lets a browser keep a copy but makes it ask again before each use, which
// is what gives the ETag check in site_response its effect.
Response content(int status, std::string_view type, std::string body,
                 std::string_view cache = "no-cache") {
  Response response;
  response.status = status;
  response.content_type = type;
  response.body = std::move(body);
  response.headers.emplace_back("Cache-Control", cache);
  add_security_headers(response);
  return response;
}

// The address the request comes from: behind a proxy on this machine, the
// last address it forwarded for.
std::string client_address(const ServerContext& context, const Request& request) {
  const bool from_this_machine = request.peer == "127.0.0.1" || request.peer == "::1";
  // The forwarded header counts only with behind_proxy set and a loopback peer, because a client
  // that connects directly could write whatever it liked there and so escape its own request
  // limit.
  if (!context.behind_proxy || !from_this_machine || request.forwarded_for.empty())
    return request.peer;
  std::string_view forwarded = request.forwarded_for;
  // A proxy appends the address it saw, so from "a, b" the "b" is taken; what stands before it may
  // have come from the client.
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string_view::npos) forwarded.remove_prefix(comma + 1);
  while (!forwarded.empty() && forwarded.front() == ' ') forwarded.remove_prefix(1);
  while (!forwarded.empty() && forwarded.back() == ' ') forwarded.remove_suffix(1);
  // An empty or overlong entry falls back to the peer, so the address used as a limiter key stays
  // short and is not empty on account of the header.
  return forwarded.empty() || forwarded.size() > 64 ? request.peer : std::string(forwarded);
}

Response results_json_response(ServerContext& context, std::string_view query) {
  std::optional<GameCounts> player;
  const std::optional<std::string_view> asked = query_value(query, "player");
  // The id is checked before the store is asked for anything, so a malformed one costs no database
  // work.
  if (asked && !is_id(*asked))
    return error_response(400, "\"player\" must be a player's hashed id, 32 hexadecimal digits");
  const std::shared_ptr<const ResultsFigures> figures = context.results.figures(context.store);
  // The player's counts come straight from the store while the pooled figures may be up to a
  // second old, so a game just played can show in the one before the other.
  if (asked) player = context.store.player_counts(std::string(*asked));
  return content(200, "application/json", results_json(*figures, player));
}

Response games_csv(ServerContext& context, std::string_view query) {
  int64_t after = 0;
  if (const std::optional<std::string_view> asked = query_value(query, "after")) {
    // The whole value has to be a number: "12x" stops before its end and an empty value fails to
    // parse, and both are refused.
    const auto [end, error] = std::from_chars(asked->data(), asked->data() + asked->size(), after);
    if (error != std::errc() || end != asked->data() + asked->size() || after < 0)
      return error_response(400, "\"after\" must be a game's number");
  }
  // The log as it stands now: rows are only ever added, so these are a copy
  // of its first rows whatever is committed meanwhile.
  const int64_t last = context.store.head().counts.games;
  Response response = content(200, "text/csv; charset=utf-8", "");
  Store& store = context.store;
  // The body is made piece by piece so the whole log is never held in memory. The function runs
  // after games_csv has returned, so it keeps its own cursor and header flag and refers to the
  // context's store, which must outlive the response. With 4500 games it gives rows up to 2000,
  // 4000 and 4500, then an empty piece and false, which ends the body.
  response.pieces = [&store, cursor = after, last, header = true](std::string& piece) mutable {
    piece.clear();
    // The header line is sent even when "after" is given or no rows follow it.
    if (header) {
      piece = std::string(games_csv_header) + "\n";
      header = false;
    }
    if (cursor < last) {
      const std::vector<GameRow> rows = store.games_after(cursor, last, rows_a_piece);
      // Rows up to `last` are known to exist, so none at all means a failure. Without the throw
      // the body would end early and look like a complete copy. It reaches the caller of `pieces`,
      // not the catch in handle_request, which is behind by then.
      if (rows.empty())
        throw StoreUnavailable("the log's rows after " + std::to_string(cursor) + " are missing");
      for (const GameRow& row : rows) piece += csv_line(row);
      cursor = rows.back().number;
    }
    return !piece.empty();
  };
  return response;
}

Response built_in_index() {
  return content(200, "text/html; charset=utf-8",
                 "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                 "<title>Mind-Nudge</title></head><body><h1>Mind-Nudge: the shared experiment</h1>"
                 "<p>The game's page is not installed beside this server (see its --site option); "
                 "the window plays here with <code>mind-nudge --experiment=URL</code>.</p>"
                 "<p><a href=\"/results\">The pooled result</a></p></body></html>\n");
}

Response site_response(const ServerContext& context, const Request& request,
                       std::string_view path) {
  const SiteFile* file = site_file(context.site, path);
  if (!file) {
    if (path == "/" || path == "/index.html") return built_in_index();
    return error_response(404, "nothing here");
  }
  // The comparison is with the whole header value, so a list of tags does not match and gets the
  // full file. A match is answered with 304 and no body.
  if (request.if_none_match == file->etag) {
    Response response = content(304, "", "");
    response.headers.emplace_back("ETag", file->etag);
    return response;
  }
  Response response = content(200, file->content_type, file->bytes);
  response.headers.emplace_back("ETag", file->etag);
  return response;
}

// Parameters after the semicolon are ignored, so "application/json ; charset=utf-8" passes once
// the space before the semicolon is trimmed.
bool is_json(std::string_view content_type) {
  const size_t semicolon = content_type.find(';');
  std::string_view type = content_type.substr(0, semicolon);
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return type == "application/json";
}

void handle_post(ServerContext& context, const Request& request, std::string_view path,
                 const std::string& address, Respond respond) {
  const bool known = path == "/api/games" || path == "/api/sessions";
  if (!known) return respond(error_response(404, "nothing here"));
  // A browser sends this from another site's page only after asking (a JSON
  // body needs its preflight, which is never granted); a page of another
  // site that still gets here is refused.
  if (!request.fetch_site.empty() && request.fetch_site != "same-origin" &&
      request.fetch_site != "none")
    return respond(error_response(403, "no cross-site requests"));
  if (!is_json(request.content_type))
    return respond(error_response(415, "the body must be application/json"));
  if (path == "/api/sessions") return declare_session(context, request, address, respond);
  // Each refusal above returns after responding, so `respond` is called once. Here it is moved on,
  // as the answer may come later from the committer's thread.
  play_game(context, request, address, std::move(respond));
}

Response handle_get(ServerContext& context, const Request& request, std::string_view path,
                    std::string_view query) {
  if (path == "/api/experiment") return experiment_answer();
  if (path == "/results") {
    // The temporary pointer returned by the cache lives until the end of this full expression, so
    // the figures stay valid while the page is built, even if another request replaces them.
    return content(200, "text/html; charset=utf-8",
                   results_html(*context.results.figures(context.store)));
  }
  if (path == "/results.json") return results_json_response(context, query);
  if (path == "/results.svg")
    return content(200, "image/svg+xml", results_svg(*context.results.figures(context.store)));
  if (path == "/results.js")
    return content(200, "text/javascript; charset=utf-8", std::string(results_script()));
  if (path == "/results.css")
    return content(200, "text/css; charset=utf-8", std::string(results_style()));
  if (path == "/games.csv") return games_csv(context, query);
  // This has to follow the known API path and precede the site, so that an unknown API address
  // gets a JSON error and not a lookup among the site's files.
  if (path.starts_with("/api/")) return error_response(404, "nothing here");
  return site_response(context, request, path);
}

}  // namespace

// Headers are appended, not replaced, so this must run once for each response; content and
// error_response already call it.
void add_security_headers(Response& response) {
  // Inline scripts and styles are blocked by this policy, so pages served here must link theirs.
  // 'wasm-unsafe-eval' permits compiling WebAssembly without allowing JavaScript's eval.
  response.headers.emplace_back(
      "Content-Security-Policy",
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
      "img-src 'self' data:; connect-src 'self'; worker-src 'self'; manifest-src 'self'; "
      "object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("X-Frame-Options", "DENY");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  response.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
  response.headers.emplace_back("Permissions-Policy", "camera=(), microphone=(), geolocation=()");
}

Response error_response(int status, std::string_view reason) {
  Response response;
  response.status = status;
  response.content_type = "application/json";
  response.body = error_answer(reason);
  response.headers.emplace_back("Cache-Control", "no-store");
  add_security_headers(response);
  return response;
}

void handle_request(ServerContext& context, const Request& request, Respond respond) {
  const std::string address = client_address(context, request);
  // The limit is applied before the target is looked at, so malformed and unknown requests use up
  // the allowance as well.
  if (!context.address_requests.allow(address, std::chrono::steady_clock::now())) {
    Response response = error_response(429, "too many requests: wait a moment");
    response.headers.emplace_back("Retry-After",
                                  std::to_string(context.address_requests.seconds_to_wait()));
    return respond(std::move(response));
  }
  const Target target = split_target(request.target);
  // This refuses targets that are legal in HTTP but name no path here, such as "*" or a full URL.
  if (target.path.empty() || target.path[0] != '/')
    return respond(error_response(400, "the request's target is not a path"));
  if (request.method == "POST")
    return handle_post(context, request, target.path, address, std::move(respond));
  if (request.method == "GET" || request.method == "HEAD") {
    // The response is filled inside the try but sent after it, so an exception thrown by `respond`
    // is not mistaken for a database failure and answered a second time.
    std::optional<Response> response;
    try {
      response = handle_get(context, request, target.path, target.query);
    } catch (const StoreUnavailable&) {
      response = error_response(503, "the database is not available now");
      response->headers.emplace_back("Retry-After", "1");
    }
    return respond(std::move(*response));
  }
  Response response = error_response(405, "this method is not served");
  response.headers.emplace_back("Allow", "GET, HEAD, POST");
  respond(std::move(response));
}

}  // namespace server
