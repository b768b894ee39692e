#pragma once
// The server's times: UTC, to the millisecond, as "2027-01-02T20:33:13.123Z".

#include <chrono>
#include <string>

namespace server {

std::string utc_time_text(std::chrono::system_clock::time_point time);
std::string utc_time_now();

}  // namespace server
