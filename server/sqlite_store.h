#pragma once
// The games in one SQLite file (the default): WAL journal, each commit
// flushed to the disk, the schema's migrations applied when it opens.

#include <memory>
#include <string>

#include "server/store.h"

namespace server {

// Opens (creating it and its directories when missing) the database at
// `path`; throws StoreUnavailable with the reason when it cannot, or when the
// file holds a newer schema than this server knows.
std::unique_ptr<Store> open_sqlite_store(const std::string& path);

}  // namespace server
