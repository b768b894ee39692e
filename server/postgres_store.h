#pragma once
// The games in PostgreSQL (libpq), for any number of server processes: the
// log's head is one row that each batch locks, so their batches follow one
// another in one chain; a connection that breaks (the database restarted) is
// made again at its next use.

#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Connects to the database at `url` (a libpq connection URI,
// postgresql://...) and applies the schema's missing migrations; throws
// StoreUnavailable with the reason when it cannot.
std::unique_ptr<Store> open_postgres_store(const std::string& url);

}  // namespace server
