/*
 * Reads the server's command line into a ServerOptions, and supplies the usage text, the version
 * text and the default database path. A table maps each option's name to a function that checks
 * its value and stores it, so the parsing loop knows nothing of single options. Errors travel as
 * text: an empty string means success, and the loop puts the option's name in front of anything
 * else. Reading stops at the first error, which can leave the options partly filled, so callers
 * have to look at the error before using them.
 */
#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

namespace server {
namespace {

// An argument as an error names it: quoted, its control bytes escaped.
std::string quoted(std::string_view text) {
  // A line feed comes out as \x0a, so a control byte in an argument cannot disturb the terminal or
  // split the message. Bytes from 0x80 up are kept, which leaves UTF-8 text readable.
  std::string out = "'";
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up is negative and would pass for a control byte in
    // the test below without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A rate of 0 (no limit) to 1,000,000 a second.
std::string read_rate(std::string_view value, double& rate) {
  // The parse must reach the end of the value, so "2.5" is refused at its point and an empty value
  // fails outright. The rate is written only once the value has passed.
  int64_t whole = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), whole);
  if (error != std::errc() || end != value.data() + value.size() || whole < 0 || whole > 1'000'000)
    return "must be a whole number from 0 (no limit) to 1000000";
  rate = static_cast<double>(whole);
  return {};
}

std::string read_listen(std::string_view value, HttpSettings& http) {
  // The last colon separates the port, so an IPv6 host in brackets keeps its own colons; the
  // brackets are taken off below.
  const size_t colon = value.rfind(':');
  if (colon == std::string_view::npos) return "must be HOST:PORT";
  std::string_view host = value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string_view port = value.substr(colon + 1);
  // An unsigned wider than the port lets a number such as 70000 be read and then refused; cast
  // straight to 16 bits it would quietly become 4464. A minus sign does not parse for an unsigned
  // type.
  unsigned value_of_port = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value_of_port);
  if (host.empty() || error != std::errc() || end != port.data() + port.size() ||
      value_of_port > 65535)
    return "must be HOST:PORT, the port from 0 (any free one) to 65535";
  // Host and port are stored together, after both have passed, so an error leaves the earlier
  // settings as they were.
  http.host = host;
  http.port = static_cast<unsigned short>(value_of_port);
  return {};
}

std::string read_threads(std::string_view value, HttpSettings& http) {
  int threads = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
  // The upper bound is wider than that of the default, which stops at 16: a larger number has to
  // be asked for.
  if (error != std::errc() || end != value.data() + value.size() || threads < 1 || threads > 256)
    return "must be a whole number from 1 to 256";
  http.threads = threads;
  return {};
}

std::string read_database(std::string_view value, std::string& database) {
  // Only the scheme is checked here. What follows it is kept as given, so a mistake in a
  // PostgreSQL address passes this function.
  if (!value.starts_with("sqlite:") && !value.starts_with("postgresql://") &&
      !value.starts_with("postgres://"))
    return "must be sqlite:PATH or postgresql://...";
  if (value == "sqlite:") return "names no file";
  database = value;
  return {};
}

// `apply` is a plain function pointer, so the table's lambdas cannot capture anything and reach
// the options through their argument. It returns an empty string, or words that complete the
// sentence "option --name ...".
struct OptionRow {
  std::string_view name;
  bool takes_value;
  std::string (*apply)(ServerOptions& options, std::string_view value);
};

// Names are written without the leading dashes and must be unique, since the search in
// read_server_options keeps the last match. A new option needs a row here and a line in
// server_usage_text.
const OptionRow option_rows[] = {
    {"help", false,
     [](ServerOptions& o, std::string_view) {
       o.action = ServerAction::help;
       return std::string();
     }},
    {"version", false,
     [](ServerOptions& o, std::string_view) {
       o.action = ServerAction::version;
       return std::string();
     }},
    {"listen", true, [](ServerOptions& o, std::string_view v) { return read_listen(v, o.http); }},
    {"database", true,
     [](ServerOptions& o, std::string_view v) { return read_database(v, o.database); }},
    {"site", true,
     [](ServerOptions& o, std::string_view v) {
       if (v.empty()) return std::string("names no folder");
       o.site = v;
       return std::string();
     }},
    {"threads", true, [](ServerOptions& o, std::string_view v) { return read_threads(v, o.http); }},
    {"behind-proxy", false,
     [](ServerOptions& o, std::string_view) {
       o.behind_proxy = true;
       return std::string();
     }},
    {"games-per-second", true,
     [](ServerOptions& o, std::string_view v) {
       return read_rate(v, o.limits.games_per_second_a_player);
     }},
    {"address-games-per-second", true,
     [](ServerOptions& o, std::string_view v) {
       return read_rate(v, o.limits.games_per_second_an_address);
     }},
    {"address-requests-per-second", true,
     [](ServerOptions& o, std::string_view v) {
       return read_rate(v, o.limits.requests_per_second_an_address);
     }},
    {"address-connections", true,
     [](ServerOptions& o, std::string_view v) {
       int64_t most = 0;
       const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), most);
       if (error != std::errc() || end != v.data() + v.size() || most < 1 || most > 1'000'000)
         return std::string("must be a whole number from 1 to 1000000");
       o.http.most_connections_an_address = static_cast<size_t>(most);
       return std::string();
     }},
    {"check-games", true,
     [](ServerOptions& o, std::string_view v) {
       if (v.empty()) return std::string("names no file");
       // Besides storing the file's name this changes the action, which is why the option has to
       // stand alone.
       o.action = ServerAction::check_games;
       o.games_file = v;
       return std::string();
     }},
};

}  // namespace

ServerOptionsRead read_server_options(std::span<const char* const> arguments) {
  ServerOptionsRead read;
  ServerOptions& options = read.options;
  options.http.port = default_port;
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 2, and
  // 64 cores into 16. It is set before the loop so that --threads can override it.
  options.http.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 16u));
  // Holds the table's own names rather than pieces of the arguments, to find repeated options.
  std::vector<std::string_view> given;
  for (const char* argument : arguments) {
    const std::string_view text = argument;
    if (!text.starts_with("--")) {
      read.error = "unexpected argument " + quoted(text);
      return read;
    }
    const size_t equals = text.find('=');
    // In "--threads=8" the equals sign is at 9, so the name is the 7 characters from position 2.
    // Without an equals sign the count is npos, which takes the rest of the text.
    const std::string_view name =
        text.substr(2, equals == std::string_view::npos ? equals : equals - 2);
    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : option_rows)
      if (candidate.name == name) row = &candidate;
    if (!row) {
      // The message names the option without its value, which is cut off at the equals sign.
      read.error = "unknown option " + quoted(text.substr(0, equals));
      return read;
    }
    const std::string option = "option --" + std::string(name);
    // Repeats are refused, not resolved, so no value silently replaces an earlier one. The check
    // comes before `apply`, so the first value is still in place.
    if (std::find(given.begin(), given.end(), row->name) != given.end()) {
      read.error = option + " is given twice";
      return read;
    }
    given.push_back(row->name);
    // What counts is the equals sign, not the text after it: "--help=" is refused as having a
    // value, while "--site=" passes and is turned down by its own function for naming no folder.
    if (row->takes_value != (equals != std::string_view::npos)) {
      read.error = option + (row->takes_value ? " needs a value: --" + std::string(name) + "=..."
                                              : " takes no value");
      return read;
    }
    const std::string value_error =
        row->apply(options, equals == std::string_view::npos ? "" : text.substr(equals + 1));
    if (!value_error.empty()) {
      read.error = option + " " + value_error;
      return read;
    }
  }
  // Checked after the loop, because a lone option can come before or after the others: both
  // "--help --threads=4" and "--threads=4 --help" end in this error.
  const bool alone = given.size() == 1;
  if ((options.action == ServerAction::help || options.action == ServerAction::version ||
       options.action == ServerAction::check_games) &&
      !alone)
    read.error = "options --help, --version and --check-games each go alone";
  return read;
}

// The port comes from default_port, but the other defaults are written out and have to be kept in
// step by hand. The rates and bursts repeat those of Limits: 2 and 10 for a player's games, 20 and
// 100 for an address's games, 100 and 400 for its requests.
std::string server_usage_text() {
  return "Usage: mind-nudge-server [OPTION]...\n"
         "Serves Mind-Nudge's shared experiment: each game's walk is drawn here and logged\n"
         "before the player sees it, and every player's games are pooled at /results.\n"
         "\n"
         "  --listen=HOST:PORT       where to listen (default 127.0.0.1:" +
         std::to_string(default_port) +
         "; 0 for any free port)\n"
         "  --database=WHERE         sqlite:PATH, or postgresql://... (libpq's URI); default:\n"
         "                           SQLite in $XDG_STATE_HOME/mind-nudge-server/games.sqlite\n"
         "  --site=FOLDER            the game's page to serve at / (default: the installed one)\n"
         "  --threads=N              threads serving requests (default: the cores, 2 to 16)\n"
         "  --behind-proxy           take the client's address from X-Forwarded-For when the\n"
         "                           connection comes from this machine (a reverse proxy)\n"
         "  --games-per-second=N     games a player may play a second, past a burst of 10\n"
         "                           (default 2; 0: no limit)\n"
         "  --address-games-per-second=N     the same for one address (default 20; burst 100)\n"
         "  --address-requests-per-second=N  requests of any kind from one address\n"
         "                           (default 100; burst 400)\n"
         "  --address-connections=N  connections open at once from one address (default 512)\n"
         "  --check-games=FILE       checks a copy of /games.csv: every row's hash and walk\n"
         "  --help                   prints this and exits\n"
         "  --version                prints the version and exits\n"
         "\n"
         "Pages: / (the game), /results, /results.json, /results.svg, /games.csv.\n"
         "The protocol: POST /api/sessions, POST /api/games (see the README).\n";
}

std::string server_version_text() {
  return std::string("mind-nudge-server ") + MIND_NUDGE_VERSION + "\n";
}

// Only builds the path; no folder is created here. On failure it sets `error` and returns an empty
// path, and on success it leaves `error` untouched.
std::string default_database_path(std::string& error) {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string folder;
  // A relative or empty XDG_STATE_HOME is passed over in favour of HOME, so the database's place
  // does not depend on the folder the server is started from.
  if (state && state[0] == '/') {
    folder = state;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      error = "neither XDG_STATE_HOME nor HOME names a folder: give --database";
      return {};
    }
    folder = std::string(home) + "/.local/state";
  }
  return folder + "/mind-nudge-server/games.sqlite";
}

}  // namespace server
