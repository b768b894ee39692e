#pragma once
// The page's keyboard events turned into what a PC keyboard gives for the
// same key, through the PC key table every backend shares. A key-down names
// its physical key by KeyboardEvent.code and carries the character the
// layout gives for it (KeyboardEvent.key when that is one character).

#include <optional>
#include <string_view>

#include "platform/key_table.h"

namespace platform::web {

// The modifiers held at the key-down (KeyboardEvent's flags), one bit each.
namespace modifier {
inline constexpr int shift = 1;
inline constexpr int ctrl = 2;
inline constexpr int alt = 4;
inline constexpr int num_lock = 8;
inline constexpr int alt_graph = 16;  // AltGr: the character is typed, Ctrl and Alt do not count
}  // namespace modifier

struct PageKey {
  KeyDown down;                     // what the keyboard watch and the pause see
  std::optional<PcKey> key;         // for the type-ahead queue; nothing for modifiers and lock keys
  bool browser_keeps = false;       // the browser's own action stays (reload, full screen, tools)
  bool full_screen_toggle = false;  // Alt+Enter: for the page, never for the program
};

// The physical key of a KeyboardEvent.code; none when the PC keyboard has no such key.
KeyId key_from_code(std::string_view code);

// The translation of one key-down. `character` is the code point the layout
// gives (0 when KeyboardEvent.key is no single character), `modifiers` the
// bits above.
PageKey translate_page_key(std::string_view code, char32_t character, int modifiers);

}  // namespace platform::web
