#pragma once
// A game controller as the player's keys, for every backend that has one: the
// d-pad or the left stick up and down type U and D, A (Cross) is Enter, B
// (Circle) is Backspace, Start is the hold (the Pause key), and Start while
// Back (Select, Share) is held is Ctrl+Break. Each press reaches the program
// as the keyboard's key-down of the same key does, through the shared PC key
// table, and goes into the type-ahead queue like any key. The buttons are
// those that SDL's game controller API and the browser's standard gamepad
// mapping both name.

#include <cstdint>
#include <optional>

#include "platform/key_table.h"

namespace platform {

enum class PadButton : uint8_t { a, b, back, start, up, down };

// The key a button stands for, with the modifiers held with it.
struct PadKey {
  KeyId key = KeyId::none;
  bool ctrl = false;
  bool shift = false;
};

// The key a press of `button` gives, with Back held or not; none for Back,
// which only makes Start Ctrl+Break.
std::optional<PadKey> pad_key(PadButton button, bool back_held);

// Delivers a press as its key's key-down: the keyboard watch, then the queue.
void deliver_pad_press(PadButton button, bool back_held);

// The left stick's vertical position, from -32768 (up) to 32767 (down): it
// presses up or down when pushed past half way, and again only once it has
// come back near the middle.
struct PadStick {
  int8_t side = 0;  // -1 up, 1 down, 0 near the middle
};
std::optional<PadButton> stick_moved(PadStick& stick, int y);

}  // namespace platform
