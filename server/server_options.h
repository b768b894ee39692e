#pragma once
// mind-nudge-server's command line.

#include <span>
#include <string>

#include "server/http_server.h"
#include "server/server_context.h"

namespace server {

// The port the server listens on unless told otherwise.
inline constexpr unsigned short default_port = 8090;

enum class ServerAction : uint8_t { serve, help, version, check_games };

struct ServerOptions {
  ServerAction action = ServerAction::serve;
  HttpSettings http;          // --listen, --threads
  std::string database;       // --database: "sqlite:PATH", "postgresql://..."; empty: the default
  std::string site;           // --site; empty: the installed page, if any
  Limits limits;              // --games-per-second, ...
  bool behind_proxy = false;  // --behind-proxy
  std::string games_file;     // --check-games's file
};

struct ServerOptionsRead {
  ServerOptions options;
  std::string error;  // the one-line reason the arguments were refused; empty when read
};

// Reads the arguments after the program's name.
ServerOptionsRead read_server_options(std::span<const char* const> arguments);

std::string server_usage_text();
std::string server_version_text();

// The default database: SQLite in $XDG_STATE_HOME/mind-nudge-server/ (or
// ~/.local/state/mind-nudge-server/); empty with `error` when neither is set.
std::string default_database_path(std::string& error);

}  // namespace server
