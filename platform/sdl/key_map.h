#pragma once
// Turns SDL key-down events into what a PC keyboard gives for the same key,
// through the PC key table every backend shares (platform/key_table.h): the
// key-down the keyboard watch sees, and the PC key for the type-ahead queue,
// or word that the key's character comes with the text input event that
// follows.

#include <SDL_keyboard.h>

#include <optional>

#include "platform/keyboard.h"

namespace platform::sdl {

struct KeyTranslation {
  KeyDown down;               // what the keyboard watch and the pause see
  std::optional<PcKey> key;   // queued at once; nothing for modifiers and lock keys
  bool text_follows = false;  // the character comes from the text input event
  uint8_t text_scan = 0;      // the PC scan code to pair with that character
};

// The translation of one key-down. `symbol` is the key as the layout names it
// (Ctrl and Alt with a letter follow the layout), `modifiers` SDL's state of
// Shift, Ctrl, Alt and Num Lock at the key-down.
KeyTranslation translate_key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers);

// The physical key as the keyboard watch tells keys apart.
KeyKind key_kind(SDL_Scancode scancode);

}  // namespace platform::sdl
