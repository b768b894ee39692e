/*
 * Turns controller input into PC key-downs. stick_moved reduces stick positions to single up or
 * down presses, pad_key picks the key and its modifiers, and deliver_pad_press offers the key-down
 * to deliver_key_down first, then queues the table's key unless it was taken.
 */
#include "platform/gamepad.h"

#include "platform/backend.h"

namespace platform {
namespace {

// Past this the stick presses; back within the second it is let go.
constexpr int stick_press = 16384;
constexpr int stick_release = 8192;

}  // namespace

std::optional<PadKey> pad_key(PadButton button, bool back_held) {
  switch (button) {
    case PadButton::up:
      return PadKey{KeyId::u, false, true};
    case PadButton::down:
      return PadKey{KeyId::d, false, true};
    case PadButton::a:
      return PadKey{KeyId::enter};
    case PadButton::b:
      return PadKey{KeyId::backspace};
    case PadButton::start:
      return PadKey{KeyId::pause, back_held};
    case PadButton::back:
      break;
  }
  return std::nullopt;
}

void deliver_pad_press(PadButton button, bool back_held) {
  const std::optional<PadKey> pressed = pad_key(button, back_held);
  if (!pressed) return;
  const KeyDown down{key_kind(pressed->key), pressed->ctrl, false, pressed->shift};
  if (deliver_key_down(down) == KeyRoute::taken) return;
  const KeyRow* row = find_key_row(pressed->key);
  if (row == nullptr) return;  // the Pause key: the watch's alone
  const PcKey key = key_column(*row, down, false);
  if (key != no_key) deliver_key(key);
}

std::optional<PadButton> stick_moved(PadStick& stick, int y) {
  if (stick.side != 0) {
    // Multiplying by side measures the push in the held direction: with side -1, y = -9000 gives
    // 9000 and stays held, -8000 gives 8000 and lets go. A jump straight to the other side only
    // lets go on this call.
    if (y * stick.side < stick_release) stick.side = 0;
    return std::nullopt;
  }
  if (y <= -stick_press) {
    stick.side = -1;
    return PadButton::up;
  }
  if (y >= stick_press) {
    stick.side = 1;
    return PadButton::down;
  }
  return std::nullopt;
}

}  // namespace platform
