/*
 * Pops keys from the platform's queue, sleeping while it is empty, and gathers waiting characters
 * into runs.
 */
#include "services/input/typed_keys.h"

#include "platform/platform.h"
#include "services/input/editor_keys.h"
#include "services/stops/stops.h"

namespace input {

platform::PcKey wait_for_key() {
  while (true) {
    // Read before the checks, so a key arriving after them still ends the wait.
    const uint32_t seen = platform::wake_count();
    stops::check_break();
    if (std::optional<platform::PcKey> key = platform::key_queue().pop()) return *key;
    platform::wait(seen);
  }
}

std::optional<platform::PcKey> waiting_key() {
  return platform::key_queue().pop();
}

KeyRun collect_run(platform::PcKey first, const KeySource& waiting) {
  KeyRun run{std::string(1, static_cast<char>(first.character)), std::nullopt};
  while (true) {
    run.next = waiting();
    // After 16 characters the key already taken, even a character key, goes back in next.
    if (run.characters.size() == max_run_length) return run;
    if (!run.next || key_action(*run.next) != KeyAction::character) return run;
    run.characters.push_back(static_cast<char>(run.next->character));
  }
}

}  // namespace input
