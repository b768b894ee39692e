#pragma once
// What a PC keyboard gives for each physical key, as its BIOS translates it,
// for every backend: a backend names its keys by KeyId (SDL scancodes, the
// page's KeyboardEvent.code) and takes the PC key from this one table.

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

namespace platform {

// A physical key of the US PC keyboard, named neutrally.
enum class KeyId : uint8_t {
  none,
  // clang-format off
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9, digit_0,
  // clang-format on
  minus,
  equals,
  left_bracket,
  right_bracket,
  backslash,
  non_us_backslash,
  semicolon,
  apostrophe,
  grave,
  comma,
  period,
  slash,
  space,
  escape,
  backspace,
  tab,
  enter,
  // clang-format off
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  // clang-format on
  home,
  up,
  page_up,
  left,
  right,
  end,
  down,
  page_down,
  insert,
  del,
  print_screen,
  // clang-format off
  keypad_7, keypad_8, keypad_9, keypad_4, keypad_5, keypad_6, keypad_1, keypad_2, keypad_3,
  keypad_0, keypad_period, keypad_divide, keypad_multiply, keypad_minus, keypad_plus, keypad_enter,
  // clang-format on
  // clang-format off
  shift, ctrl, alt, caps_lock, num_lock, scroll_lock, pause,  // the keys without a row
  // clang-format on
};

// Where a key's character comes from when neither Ctrl nor Alt is held.
enum class Typing : uint8_t {
  text,   // the typed character, which follows the layout, Shift and Caps Lock
  table,  // the plain and shifted columns of the table
};

struct KeyRow {
  KeyId key;
  Typing typing;
  PcKey plain;
  PcKey shifted;
  PcKey with_ctrl;
  PcKey with_alt;
};

// Character 0 with scan code 0: the key gives nothing in that state.
inline constexpr PcKey no_key{};

// The key's row; nullptr for modifiers, lock keys, Pause and none.
const KeyRow* find_key_row(KeyId key);

// The column of the row in force: Alt before Ctrl before Shift, as the BIOS
// checks them; Num Lock turns the keypad's digit keys over.
PcKey key_column(const KeyRow& row, const KeyDown& down, bool num_lock);

// The physical key as the keyboard watch tells keys apart.
KeyKind key_kind(KeyId key);

// The letter key of `letter` ('a' to 'z' or 'A' to 'Z'); none for others.
KeyId letter_key(char32_t letter);

// What a key-down gives the type-ahead queue by the table.
struct TableKey {
  std::optional<PcKey> key;   // queued at once; nothing for modifiers and lock keys
  bool text_follows = false;  // the key types the layout's character, which comes apart
  uint8_t text_scan = 0;      // the PC scan code to pair with that character
};

// The table's key for the physical key `key` pressed as `down` says (its
// kind that of `key`). `layout_letter` is the letter the layout puts on the
// key (none for a key that types no letter): with Ctrl or Alt a letter key
// means that letter, as a PC keyboard driver for the layout gives it.
TableKey table_key(KeyId key, KeyId layout_letter, const KeyDown& down, bool num_lock);

}  // namespace platform
