#pragma once
// Pauses that a number of timer ticks or any key-down ends.

#include <cstdint>

namespace input {

// Waits n seconds (18n + round(n / 5) ticks) or until any key goes down; for
// n = 0 or n outside 1 to 131071 only a key ends it. The key stays queued.
void pause_seconds(int32_t seconds);

// Puts the pause state back to its start (program start, tests).
void reset_pause_state();

// Takes the pause's tick and key-down notifications off the platform (the end).
void remove_pause_notifications();

}  // namespace input
