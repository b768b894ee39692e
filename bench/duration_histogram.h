#pragma once
// A histogram of walk durations as a PNG picture, drawn with cairo.

#include <string>
#include <vector>

namespace walk_sim {

// Bars of one second from 0 to `range` seconds (longer walks in the last
// bar), the median and the 90th percentile marked; false when the file
// cannot be written.
bool write_histogram(const std::string& path, const std::vector<double>& seconds, int range,
                     const std::string& title);

}  // namespace walk_sim
