#pragma once
// A store that keeps the log in memory, for the fuzz target: the same
// interface and rules as the databases', without a disk.

#include <map>
#include <memory>
#include <mutex>

#include "server/store.h"

namespace server_test {

std::unique_ptr<server::Store> memory_store();

}  // namespace server_test
