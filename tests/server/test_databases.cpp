/*
 * Gives each test a database and removes it afterwards. For SQLite the constructor only settles a
 * path in the temporary directory; for PostgreSQL it creates a randomly named database through the
 * cluster's own URL, which the destructor uses again to drop it. Without a cluster the place stays
 * empty, and a caller must check available() before opening or executing. Opening goes through the
 * server's own stores, while execute uses a short-lived connection of its own.
 */
#include "tests/server/test_databases.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <random>
#include <stdexcept>

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace server_test {
namespace {

void run_on_postgres(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    // Copied before PQfinish, which frees the message along with the connection.
    const std::string reason = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error("cannot connect to the test cluster: " + reason);
  }
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  const std::string reason = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error(sql + ": " + reason);
}

}  // namespace

std::string kind_name(DatabaseKind kind) {
  return kind == DatabaseKind::sqlite ? "SQLite" : "PostgreSQL";
}

std::string cluster_url() {
  const char* state = std::getenv("MIND_NUDGE_TEST_POSTGRES");
  if (!state || !*state) return {};
  std::string url = test_support::file_text(std::string(state) + "/url");
  while (!url.empty() && (url.back() == '\n' || url.back() == ' ')) url.pop_back();
  return url;
}

TestDatabase::TestDatabase(DatabaseKind kind) : kind_(kind), directory_("server-test") {
  if (kind == DatabaseKind::sqlite) {
    where_ = "sqlite:" + directory_.path() + "/games.sqlite";
    return;
  }
  cluster_url_ = cluster_url();
  if (cluster_url_.empty()) return;
  std::random_device random;
  // Random names keep test processes that share a cluster apart.
  name_ = "test_" + std::to_string(random()) + "_" + std::to_string(random());
  run_on_postgres(cluster_url_, "CREATE DATABASE " + name_);
  where_ = cluster_url_.substr(0, cluster_url_.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase() {
  if (name_.empty()) return;
  try {
    // FORCE ends connections still open to the database, which would otherwise make the drop fail.
    run_on_postgres(cluster_url_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::runtime_error&) {
    // The cluster is gone with the test's end; its folder goes with it.
  }
}

std::unique_ptr<server::Store> TestDatabase::open() const {
  if (kind_ == DatabaseKind::sqlite)
    return server::open_sqlite_store(where_.substr(std::string("sqlite:").size()));
  return server::open_postgres_store(where_);
}

void TestDatabase::execute(const std::string& sql) const {
  if (kind_ == DatabaseKind::postgresql) return run_on_postgres(where_, sql);
  sqlite3* db = nullptr;
  sqlite3_open(where_.substr(std::string("sqlite:").size()).c_str(), &db);
  char* error = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases it; it is null when the statement succeeded.
  const std::string reason = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (result != SQLITE_OK) throw std::runtime_error(sql + ": " + reason);
}

}  // namespace server_test
