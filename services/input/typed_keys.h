#pragma once
// Reading the editor's keys from the type-ahead queue.

#include <functional>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace input {

// Typed characters already waiting are placed in runs of at most this many.
inline constexpr size_t max_run_length = 16;

// Waits for the next typed key, honouring a break or an end request meanwhile.
platform::PcKey wait_for_key();

// The next key already waiting, if any.
std::optional<platform::PcKey> waiting_key();

using KeySource = std::function<std::optional<platform::PcKey>()>;

struct KeyRun {
  std::string characters;               // 1 to max_run_length typed bytes
  std::optional<platform::PcKey> next;  // the key taken after the run, if any
};

// Collects the character key `first` and the character keys waiting after it,
// until the run is full, a key that is not a character key comes (it is
// returned in `next`), or no key is waiting.
KeyRun collect_run(platform::PcKey first, const KeySource& waiting);

}  // namespace input
