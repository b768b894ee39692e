// Windows forks no processes: a shared work runs in this process.
#include "platform/worker_processes.h"

namespace platform {

size_t worker_limit(size_t) {
  return 1;
}

std::optional<std::vector<std::string>> run_workers(size_t workers, const WorkerShare& share,
                                                    ShowUnits show_units) {
  return run_shares_here(workers, share, show_units);
}

}  // namespace platform
