#pragma once
// The operating system's random bytes (getrandom on Linux, the system's
// preferred generator on Windows), for a backend's platform::random_bytes.

#include <cstddef>
#include <cstdint>

namespace platform {

// Fills `into` with `count` bytes from the system's random source, waiting
// only while the kernel has not yet gathered its first entropy at boot;
// false when the system gives none.
bool read_kernel_random(uint8_t* into, size_t count);

}  // namespace platform
