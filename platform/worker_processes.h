#pragma once
// A work shared among worker processes, where the system can fork them: each
// worker runs its share in a copy of the program and hands back its result
// as text, telling this process how far it has come as it goes, and ends
// with its parent however the parent ends. The run of one worker, and every
// run where the system forks no processes (Windows), runs the shares in this
// process, one after another. platform/posix/ and platform/windows/
// implement it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How many workers run at once at most: the machine's cores, from 1 to
// `most`, where the system forks processes; 1 where it does not.
size_t worker_limit(size_t most);

// Called by a share after each unit of its work.
using UnitDone = void (*)();

// Share `worker` of a work, run in a worker process: its result as text.
using WorkerShare = std::function<std::string(size_t worker, UnitDone unit_done)>;

// Called in this process with the units that all the shares have done so far.
using ShowUnits = void (*)(int64_t done);

// Runs shares 0 to `workers` - 1, each in a worker process of its own, and
// returns their results in the shares' order; nullopt when a worker failed
// or could not start (the others are then ended at once).
std::optional<std::vector<std::string>> run_workers(size_t workers, const WorkerShare& share,
                                                    ShowUnits show_units);

// The shares run in this process, one after another.
std::vector<std::string> run_shares_here(size_t workers, const WorkerShare& share,
                                         ShowUnits show_units);

}  // namespace platform
