#pragma once
// SDL's key-down and text input events passed on to the program: each
// key-down goes through the keyboard watch; its PC key, or the characters of
// the text input event that follows it, go into the type-ahead queue unless
// the watch took the key. The window's own keys (Alt+Enter, F2, F3) never
// reach the program.

#include <SDL_events.h>

#include <cstdint>
#include <string_view>

namespace platform::sdl {

struct TypingState {
  bool text_allowed = false;  // the last key-down's character comes as text
  uint8_t text_scan = 0;      // the PC scan code paired with that text
};

enum class KeyEffect {
  delivered,           // the program saw the key-down
  full_screen_toggle,  // Alt+Enter: for the window, never for the program
  bell_toggle,         // F2 alone: the bell off or on
  fit_toggle,          // F3 alone: whole factors on or off
};

KeyEffect handle_key_down(TypingState& typing, const SDL_KeyboardEvent& event);

// Whether the key, pressed with right Alt, is AltGr typing: right Alt alone
// of the modifiers but Shift, and the key's text input (`text`, UTF-8, empty
// for none) one character that the key does not type without it.
bool is_alt_gr_typing(const SDL_Keysym& key, std::string_view text);
void handle_text_input(const TypingState& typing, const SDL_TextInputEvent& event);

}  // namespace platform::sdl
