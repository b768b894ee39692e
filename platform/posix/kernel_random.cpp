#include "platform/kernel_random.h"

#include <sys/random.h>

#include <cerrno>

namespace platform {

bool read_kernel_random(uint8_t* into, size_t count) {
  // A read may return fewer bytes than asked (above 256 bytes, or when a
  // signal comes): read on until the buffer is full.
  while (count > 0) {
    const ssize_t got = getrandom(into, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    into += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace platform
