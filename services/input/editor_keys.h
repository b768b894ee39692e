#pragma once
// What each key does in the line editor.

#include <cstdint>

#include "platform/keyboard.h"

namespace input {

enum class KeyAction : uint8_t {
  character,     // its byte goes into the line
  enter,         // finishes the line
  left,          // one character left
  right,         // one character right; a blank at the end of the text
  home,          // to the start of the text
  end,           // to the end of the text
  word_left,     // to the start of the word before the cursor
  word_right,    // to the start of the next word
  erase_to_end,  // erase from the cursor on
  erase_all,     // erase the whole text
  backspace,     // delete the character before the cursor
  del,           // delete the character under the cursor
  tab,           // blanks up to the next multiple of 8
  toggle_insert,
  user_break,  // Ctrl+C, Ctrl+Break
  bell,        // one sound, nothing else
  nothing,
};

KeyAction key_action(platform::PcKey key);

// Whether the key switches insert mode off before it acts.
bool ends_insert_mode(platform::PcKey key);

}  // namespace input
