// mind-nudge-server: reads its command line, opens its database (applying
// the schema's migrations), reads the game's page, and serves until SIGTERM
// or SIGINT, answering each game only once it is committed.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>

#include "platform/files.h"
#include "server/games_check.h"
#include "server/postgres_store.h"
#include "server/routes.h"
#include "server/server_options.h"
#include "server/sqlite_store.h"

namespace {

int refuse(const std::string& reason, int code) {
  std::cerr << "mind-nudge-server: " << reason << "\n";
  return code;
}

// As many open files as the system lets this process have: one a connection.
void allow_many_connections() {
  // Raising the soft limit up to the hard one needs no privilege. If it fails, the server runs
  // with the limit it had.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Anything but a PostgreSQL URL is taken to start with "sqlite:", whose 7 characters are cut off
// unchecked: "sqlite:/data/games.db" opens "/data/games.db".
std::unique_ptr<server::Store> open_store(const std::string& database) {
  if (database.starts_with("postgresql://") || database.starts_with("postgres://"))
    return server::open_postgres_store(database);
  return server::open_sqlite_store(database.substr(std::string_view("sqlite:").size()));
}

// The installed page: share/mind-nudge-server/site beside the program's bin/.
std::string installed_site() {
  std::error_code error;
  // The link names the running program wherever it was started from: /opt/m/bin/mind-nudge-server
  // gives /opt/m/share/mind-nudge-server/site. When it cannot be read, the path is empty.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path().parent_path() / "share/mind-nudge-server/site").string();
}

int check_games_file(const std::string& path) {
  std::string text;
  const platform::FileRead read =
      platform::read_file(path, [&text](std::string_view piece) { text += piece; });
  if (read.status == platform::FileReadStatus::missing) return refuse("no file " + path, 1);
  if (read.status != platform::FileReadStatus::read)
    return refuse("cannot read " + path + ": " + read.error, 1);
  const server::GamesChecked checked = server::check_games(text);
  std::cout << server::checked_text(checked);
  // A single fault makes the exit code 1, so a script can go by it without reading the report.
  return checked.fault_count == 0 ? 0 : 1;
}

int serve(server::ServerOptions& options) {
  if (options.database.empty()) {
    std::string error;
    const std::string path = server::default_database_path(error);
    if (path.empty()) return refuse(error, 1);
    options.database = "sqlite:" + path;
  }
  std::unique_ptr<server::Store> store;
  try {
    store = open_store(options.database);
  } catch (const server::StoreUnavailable& failure) {
    return refuse(failure.what(), 1);
  }
  // A page folder named by the user must be readable, or the server does not start. The installed
  // one may be absent: the server then runs without a page.
  const bool site_named = !options.site.empty();
  server::SiteRead site = server::read_site(site_named ? options.site : installed_site());
  if (!site.error.empty()) {
    if (site_named) return refuse(site.error, 1);
    site.site = {};
  }
  // Optional so that finish can destroy it inside serve_http, after the threads have ended but
  // before the connections' context goes. It is declared after the store it works on, so it is
  // also destroyed first on every other way out.
  std::optional<server::Committer> committer;
  committer.emplace(*store, 20'000, 1'000);
  server::ServerContext context(*store, *committer, std::move(site.site), options.limits,
                                options.behind_proxy);
  const std::string described = store->description();
  // The site has been moved into the context, so it is looked up there.
  const std::string page =
      context.site.files.empty() ? "no page (see --site)" : "the page from " + context.site.folder;
  try {
    server::serve_http(
        options.http,
        [&context](server::Request request, server::Respond respond) {
          server::handle_request(context, request, std::move(respond));
        },
        [&](const std::string& address) {
          // Flushed at once, so that a program reading this output through a pipe learns the
          // address while the server runs.
          std::cout << "mind-nudge-server: serving http://" << address << "/ with " << described
                    << " and " << page << std::endl;
        },
        [&committer] { committer.reset(); });
  } catch (const std::runtime_error& failure) {
    return refuse(failure.what(), 1);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const server::ServerOptionsRead read = server::read_server_options(
      std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)));
  if (!read.error.empty()) {
    std::cerr << "mind-nudge-server: " << read.error
              << "\nTry 'mind-nudge-server --help' for more information.\n";
    // A bad command line exits with 2, and failures after it with 1.
    return 2;
  }
  server::ServerOptions options = read.options;
  switch (options.action) {
    case server::ServerAction::help:
      std::cout << server::server_usage_text();
      // The flush shows whether the text could be written; a full disk, for example, gives 1.
      return std::cout.flush() ? 0 : 1;
    case server::ServerAction::version:
      std::cout << server::server_version_text();
      return std::cout.flush() ? 0 : 1;
    case server::ServerAction::check_games:
      return check_games_file(options.games_file);
    case server::ServerAction::serve:
      break;
  }
  // By default, writing to a pipe or socket whose other end has closed would end the whole
  // process; ignored, it is only a failed write. Both this and the file limit are set before the
  // first connection.
  std::signal(SIGPIPE, SIG_IGN);
  allow_many_connections();
  return serve(options);
}
