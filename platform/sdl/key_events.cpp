#include "platform/sdl/key_events.h"

#include <optional>
#include <string>

#include "fonts/cp437.h"
#include "platform/backend.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/typed_text.h"

namespace platform::sdl {
namespace {

// The window's own keys: Alt+Enter, and F2 and F3 with no modifier (keys
// the game never reads).
KeyEffect window_key(const SDL_Keysym& key) {
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && (key.mod & KMOD_ALT) != 0) return KeyEffect::full_screen_toggle;
  if ((key.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return KeyEffect::delivered;
  if (key.scancode == SDL_SCANCODE_F2) return KeyEffect::bell_toggle;
  if (key.scancode == SDL_SCANCODE_F3) return KeyEffect::fit_toggle;
  return KeyEffect::delivered;
}

// SDL flips its Num Lock state on Ctrl+Num Lock, which a PC takes as the hold
// key without touching Num Lock.
void keep_num_lock(const KeyDown& down) {
  if (down.kind == KeyKind::num_lock && down.ctrl && !down.alt)
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
}

// The text of the text input event SDL queued with this key-down, which comes
// right after it; empty when the key typed no text.
std::string text_of_key_down() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT)
    return {};
  return next.text.text;
}

// What the key types without any modifier but Shift, in code page 437: the
// layout's own character for it, and its capital for a letter.
bool is_keys_own_character(SDL_Keycode symbol, uint8_t typed) {
  const std::optional<uint8_t> own = fonts::cp437_from_unicode(static_cast<char32_t>(symbol));
  if (!own) return false;
  const bool letter = symbol >= SDLK_a && symbol <= SDLK_z;
  return typed == *own || (letter && typed == *own - ('a' - 'A'));
}

}  // namespace

bool is_alt_gr_typing(const SDL_Keysym& key, std::string_view text) {
  const bool right_alt_alone =
      (key.mod & KMOD_RALT) != 0 && (key.mod & (KMOD_LALT | KMOD_CTRL)) == 0;
  if (!right_alt_alone || text.empty()) return false;
  const std::string typed = cp437_from_typed_text(text);
  return typed.size() == 1 && !is_keys_own_character(key.sym, static_cast<uint8_t>(typed[0]));
}

KeyEffect handle_key_down(TypingState& typing, const SDL_KeyboardEvent& event) {
  typing.text_allowed = false;
  if (const KeyEffect own = window_key(event.keysym); own != KeyEffect::delivered) return own;
  // Right Alt that makes the key type a character of its own is the
  // layout's AltGr: the key is typed as without Alt.
  const bool alt_gr = is_alt_gr_typing(event.keysym, text_of_key_down());
  const uint16_t modifiers = alt_gr ? event.keysym.mod & ~KMOD_RALT : event.keysym.mod;
  KeyTranslation action = translate_key_down(event.keysym.scancode, event.keysym.sym, modifiers);
  if (alt_gr) {
    action.key.reset();
    action.text_follows = true;
  }
  keep_num_lock(action.down);
  if (platform::deliver_key_down(action.down) == KeyRoute::taken) return KeyEffect::delivered;
  if (action.key) platform::deliver_key(*action.key);
  typing.text_allowed = action.text_follows;
  typing.text_scan = action.text_scan;
  return KeyEffect::delivered;
}

void handle_text_input(const TypingState& typing, const SDL_TextInputEvent& event) {
  if (!typing.text_allowed) return;
  for (char typed : cp437_from_typed_text(event.text))
    platform::deliver_key(PcKey{static_cast<uint8_t>(typed), typing.text_scan});
}

}  // namespace platform::sdl
