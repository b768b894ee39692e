#pragma once
// A fresh database of each kind for one test: an SQLite file in a temporary
// directory, or a database of its own in the test cluster
// (postgres_cluster.sh), dropped when the test is done. The cluster's folder
// comes from MIND_NUDGE_TEST_POSTGRES; without it, PostgreSQL's cases skip.

#include <memory>
#include <string>

#include "server/store.h"
#include "tests/support/temporary_directory.h"

namespace server_test {

enum class DatabaseKind { sqlite, postgresql };

std::string kind_name(DatabaseKind kind);

class TestDatabase {
 public:
  explicit TestDatabase(DatabaseKind kind);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool available() const { return !where_.empty(); }
  // As --database takes it: "sqlite:PATH" or "postgresql://...".
  const std::string& where() const { return where_; }
  // Opens the store over it (applying the migrations).
  std::unique_ptr<server::Store> open() const;
  // Runs `sql`, fixed text of the test's own, straight on the database.
  void execute(const std::string& sql) const;

 private:
  DatabaseKind kind_;
  test_support::TemporaryDirectory directory_;
  std::string where_;
  std::string cluster_url_;  // the cluster's maintenance database
  std::string name_;         // the PostgreSQL database's name
};

// The test cluster's URL (its "mind_nudge" database), or empty.
std::string cluster_url();

}  // namespace server_test
