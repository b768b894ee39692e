#pragma once
// Windows' key messages turned into what a PC keyboard gives for the same
// key, through the PC key table every backend shares (platform/key_table.h).
// A key-down names its physical key by its scan code and extended flag (from
// WM_KEYDOWN's lParam) and its layout's meaning by its virtual-key code; the
// character of a typing key comes with the WM_CHAR that follows it. Pure
// arithmetic on the messages' numbers, no system calls.

#include <cstdint>
#include <optional>

#include "platform/key_table.h"

namespace platform::win32 {

// The virtual-key codes this translation tells apart (as winuser.h has them).
namespace virtual_key {
inline constexpr int cancel = 0x03;  // Ctrl+Break, Ctrl+Scroll Lock
inline constexpr int enter = 0x0D;
inline constexpr int pause = 0x13;  // Pause; Ctrl+Num Lock comes as this too
inline constexpr int letter_a = 0x41;
inline constexpr int letter_z = 0x5A;
inline constexpr int f4 = 0x73;
}  // namespace virtual_key

// The modifiers held at the key-down, one bit each.
namespace modifier {
inline constexpr int shift = 1;
inline constexpr int ctrl = 2;
inline constexpr int alt = 4;
inline constexpr int num_lock = 8;
inline constexpr int right_alt = 16;  // the right Alt key, AltGr on many layouts
}  // namespace modifier

struct WinKey {
  KeyDown down;                     // what the keyboard watch and the pause see
  std::optional<PcKey> key;         // queued at once; nothing for modifiers and lock keys
  bool text_follows = false;        // the character comes from the WM_CHAR after it
  uint8_t text_scan = 0;            // the PC scan code to pair with that character
  bool full_screen_toggle = false;  // Alt+Enter: for the window, never for the program
};

// The physical key of a scan code (set 1) with its extended flag.
KeyId key_from_scan(int scan, bool extended);

// The translation of one key-down. `typed` is the character of the WM_CHAR
// that follows it (0 for none), which tells AltGr typing from Ctrl+Alt.
WinKey translate_win_key(int virtual_key, int scan, bool extended, int modifiers, char32_t typed);

// A UTF-16 WM_CHAR unit joined to a pending high surrogate: the code point
// once whole, or nothing while a pair is half read.
std::optional<char32_t> join_utf16(char16_t unit, char16_t& pending_high);

}  // namespace platform::win32
