#pragma once
// The database's schema, one for SQLite and PostgreSQL, as numbered
// migrations: a database notes each one it has had (schema_migrations), and
// the server applies the missing ones, in order and each in its transaction,
// when it starts. A database of a newer schema than this server knows is
// refused.

#include <cstdint>
#include <string>
#include <vector>

#include "server/sql_connection.h"

namespace server {

enum class Dialect : uint8_t { sqlite, postgresql };

struct Migration {
  int version = 0;
  std::vector<std::string> statements;
};

// The table that notes the migrations applied, made when missing.
std::string migrations_table_statement();
// Every migration, from version 1, in the dialect's words (its only
// difference: SQLite's 64-bit row number is "INTEGER PRIMARY KEY").
std::vector<Migration> migrations(Dialect dialect);

// Applies the migrations `connection`'s database lacks, in one transaction
// that no other server's start can interleave with; throws StoreUnavailable,
// keeping nothing, when one fails or the database's schema is newer.
void apply_migrations(SqlConnection& connection, Dialect dialect);

}  // namespace server
