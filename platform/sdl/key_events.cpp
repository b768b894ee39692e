#include "platform/sdl/key_events.h"

#include "platform/backend.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/typed_text.h"

namespace platform::sdl {
namespace {

bool is_full_screen_toggle(const SDL_Keysym& key) {
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
}

// SDL flips its Num Lock state on Ctrl+Num Lock, which a PC takes as the hold
// key without touching Num Lock.
void keep_num_lock(const KeyDown& down) {
  if (down.kind == KeyKind::num_lock && down.ctrl && !down.alt)
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
}

}  // namespace

KeyEffect handle_key_down(TypingState& typing, const SDL_KeyboardEvent& event) {
  typing.text_allowed = false;
  if (is_full_screen_toggle(event.keysym)) return KeyEffect::full_screen_toggle;
  const KeyTranslation action =
      translate_key_down(event.keysym.scancode, event.keysym.sym, event.keysym.mod);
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
