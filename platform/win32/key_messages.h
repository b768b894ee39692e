#pragma once
// The window's key messages passed on to the program: each WM_KEYDOWN goes
// through the keyboard watch; its PC key, or the character of the WM_CHAR
// that follows it, goes into the type-ahead queue unless the watch took it.
// The window's own keys (Alt+Enter, F2, F3) never reach the program.

#include <windows.h>

#include <cstdint>

namespace platform::win32 {

struct KeyTyping {
  bool text_allowed = false;  // the last key-down's character comes as WM_CHAR
  uint8_t text_scan = 0;      // the PC scan code paired with that character
  char16_t pending_high = 0;  // the first half of a surrogate pair
};

enum class KeyEffect {
  delivered,           // the program saw the key-down
  full_screen_toggle,  // Alt+Enter: for the window, never for the program
  bell_toggle,         // F2 alone: the bell off or on
  fit_toggle,          // F3 alone: whole factors on or off
};

// A WM_KEYDOWN or WM_SYSKEYDOWN for `window`.
KeyEffect handle_key_message(KeyTyping& typing, HWND window, WPARAM wparam, LPARAM lparam);
// A WM_CHAR.
void handle_char_message(KeyTyping& typing, WPARAM wparam);

}  // namespace platform::win32
