/*
 * Runs the shares one after another in this process. Progress goes through one file-wide count,
 * because the callback is a plain function pointer and can carry no state; each run starts the
 * count anew.
 */
#include "platform/worker_processes.h"

namespace platform {
namespace {

struct HereCount {
  int64_t done = 0;
  ShowUnits show = nullptr;
};
HereCount here_count;

void count_unit_here() {
  here_count.show(++here_count.done);
}

}  // namespace

std::vector<std::string> run_shares_here(size_t workers, const WorkerShare& share,
                                         ShowUnits show_units) {
  here_count = {0, show_units};
  std::vector<std::string> results;
  for (size_t worker = 0; worker < workers; ++worker)
    results.push_back(share(worker, count_unit_here));
  return results;
}

}  // namespace platform
