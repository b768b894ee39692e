// The process's number and the local date, on a POSIX system (the page's
// runtime gives them too).
#include <unistd.h>

#include <ctime>

#include "platform/files.h"

namespace platform {

long process_id() {
  return static_cast<long>(getpid());
}

LocalDateTime local_date_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace platform
