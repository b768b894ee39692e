/*
 * Writes a time as UTC text with milliseconds, such as "1970-01-01T00:00:00.000Z".
 */
#include "server/utc_time.h"

#include <cstdio>

namespace server {

std::string utc_time_text(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the time of day positive before 1970: one millisecond
  // before the epoch is day -1 and 23:59:59.999.
  const auto milliseconds_since = floor<milliseconds>(time.time_since_epoch());
  const auto days_since = floor<days>(milliseconds_since);
  const year_month_day date{sys_days{days_since}};
  const hh_mm_ss<milliseconds> clock{milliseconds_since - days_since};
  // A four-digit year makes 24 characters and the closing zero, so 32 leaves room.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()),
                static_cast<long long>(clock.subseconds().count()));
  return text;
}

std::string utc_time_now() {
  return utc_time_text(std::chrono::system_clock::now());
}

}  // namespace server
