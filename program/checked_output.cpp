/*
 * Flushes standard output and replaces the command's exit code when this flush or an earlier write
 * failed, naming the system's reason if errno holds one.
 */
#include "program/checked_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace program {

int with_output_checked(int code) {
  // Cleared so that a reason left by some earlier call is not reported.
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int reason = errno;
  if (flushed && std::ferror(stdout) == 0) return code;
  std::fprintf(stderr, "mind-nudge: cannot write to standard output%s%s\n", reason != 0 ? ": " : "",
               reason != 0 ? std::strerror(reason) : "");
  return unwritten_output;
}

}  // namespace program
