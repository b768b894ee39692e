// The system's random bytes on Windows: its preferred generator.
#include "platform/kernel_random.h"

#include <windows.h>
// The generator's interface needs the system's types first.
#include <bcrypt.h>

#include <algorithm>

namespace platform {

bool read_kernel_random(uint8_t* into, size_t count) {
  while (count > 0) {
    const ULONG part = static_cast<ULONG>(std::min<size_t>(count, 1 << 20));
    if (BCryptGenRandom(nullptr, into, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
    into += part;
    count -= part;
  }
  return true;
}

}  // namespace platform
