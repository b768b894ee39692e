#include "platform/win32/key_messages.h"

#include <optional>

#include "fonts/cp437.h"
#include "platform/backend.h"
#include "platform/win32/win_keys.h"

namespace platform::win32 {
namespace {

bool held(int virtual_key) {
  // The high bit means down, as of the message being handled rather than this instant.
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

int held_modifiers() {
  int modifiers = 0;
  if (held(VK_SHIFT)) modifiers |= modifier::shift;
  if (held(VK_CONTROL)) modifiers |= modifier::ctrl;
  if (held(VK_MENU)) modifiers |= modifier::alt;
  // Right Alt sets both Alt flags, since VK_MENU covers either side.
  if (held(VK_RMENU)) modifiers |= modifier::right_alt;
  if ((GetKeyState(VK_NUMLOCK) & 1) != 0) modifiers |= modifier::num_lock;
  return modifiers;
}

// The character of the WM_CHAR that TranslateMessage queued with this
// key-down, which comes right after it; 0 when the key typed none.
char32_t character_of_key_down(HWND window) {
  MSG next;
  if (!PeekMessageW(&next, window, WM_CHAR, WM_CHAR, PM_NOREMOVE)) return 0;
  return static_cast<char32_t>(next.wParam);
}

}  // namespace

KeyEffect handle_key_message(KeyTyping& typing, HWND window, WPARAM wparam, LPARAM lparam) {
  typing.text_allowed = false;
  // F2 and F3 with no modifier are the window's: keys the game never reads.
  if ((held_modifiers() & (modifier::shift | modifier::ctrl | modifier::alt)) == 0) {
    if (wparam == VK_F2) return KeyEffect::bell_toggle;
    if (wparam == VK_F3) return KeyEffect::fit_toggle;
  }
  const int scan = static_cast<int>((lparam >> 16) & 0xFF);
  const bool extended = (lparam & (1 << 24)) != 0;
  const WinKey key = translate_win_key(static_cast<int>(wparam), scan, extended, held_modifiers(),
                                       character_of_key_down(window));
  if (key.full_screen_toggle) return KeyEffect::full_screen_toggle;
  if (platform::deliver_key_down(key.down) == KeyRoute::taken) return KeyEffect::delivered;
  if (key.key) platform::deliver_key(*key.key);
  typing.text_allowed = key.text_follows;
  typing.text_scan = key.text_scan;
  return KeyEffect::delivered;
}

void handle_char_message(KeyTyping& typing, WPARAM wparam) {
  // Joined before the permission test, so halves of a refused character still pass through
  // pending_high.
  const std::optional<char32_t> character =
      join_utf16(static_cast<char16_t>(wparam), typing.pending_high);
  if (!character || !typing.text_allowed) return;
  const std::optional<uint8_t> code = fonts::cp437_from_unicode(*character);
  // A typed symbol must never act as an editing key.
  if (code && *code >= 0x20) platform::deliver_key(PcKey{*code, typing.text_scan});
}

}  // namespace platform::win32
