#pragma once
// The keyboard watch: sees every key going down before the queue does and
// notes the break, hold and printer-echo keys.

#include <atomic>

#include "platform/keyboard.h"

namespace lifecycle {

struct KeyWatch {
  std::atomic<bool> installed{false};
  std::atomic<bool> break_requested{false};
  std::atomic<bool> held{false};
  std::atomic<bool> printer_echo{false};
};

KeyWatch& key_watch();

// Installs the watch on the platform's key-down notification.
void install_key_watch();
// Removes it and clears its flags.
void remove_key_watch();

// The notification itself (event thread): sets flags only.
platform::KeyRoute watch_key(const platform::KeyDown& key);

}  // namespace lifecycle
