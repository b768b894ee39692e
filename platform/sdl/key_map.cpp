/*
 * Translates a pressed key from SDL's terms into the PC keyboard's. The physical key (scancode) is
 * looked up in a fixed table for its KeyId; the symbol adds the letter the user's layout puts
 * there, and the modifier mask supplies Ctrl, Alt, Shift and Num Lock. translate_key_down hands
 * these to platform::key_kind and table_key and packs their answers into a KeyTranslation. No
 * state is kept here between calls.
 */
#include "platform/sdl/key_map.h"

#include <array>

#include "platform/key_table.h"

namespace platform::sdl {
namespace {

// One pair of the lookup table. Scancodes may share a KeyId: left and right Shift both give
// KeyId::shift, likewise Ctrl and Alt, so the side is lost from here on. Return and keypad Enter
// stay apart, as enter and keypad_enter.
struct ScancodeKey {
  SDL_Scancode scancode;
  KeyId key;
};

// SDL's scancodes of the PC keyboard's keys.
// clang-format off
constexpr std::array scancode_keys = {
    ScancodeKey{SDL_SCANCODE_A,                  KeyId::a},
    ScancodeKey{SDL_SCANCODE_B,                  KeyId::b},
    ScancodeKey{SDL_SCANCODE_C,                  KeyId::c},
    ScancodeKey{SDL_SCANCODE_D,                  KeyId::d},
    ScancodeKey{SDL_SCANCODE_E,                  KeyId::e},
    ScancodeKey{SDL_SCANCODE_F,                  KeyId::f},
    ScancodeKey{SDL_SCANCODE_G,                  KeyId::g},
    ScancodeKey{SDL_SCANCODE_H,                  KeyId::h},
    ScancodeKey{SDL_SCANCODE_I,                  KeyId::i},
    ScancodeKey{SDL_SCANCODE_J,                  KeyId::j},
    ScancodeKey{SDL_SCANCODE_K,                  KeyId::k},
    ScancodeKey{SDL_SCANCODE_L,                  KeyId::l},
    ScancodeKey{SDL_SCANCODE_M,                  KeyId::m},
    ScancodeKey{SDL_SCANCODE_N,                  KeyId::n},
    ScancodeKey{SDL_SCANCODE_O,                  KeyId::o},
    ScancodeKey{SDL_SCANCODE_P,                  KeyId::p},
    ScancodeKey{SDL_SCANCODE_Q,                  KeyId::q},
    ScancodeKey{SDL_SCANCODE_R,                  KeyId::r},
    ScancodeKey{SDL_SCANCODE_S,                  KeyId::s},
    ScancodeKey{SDL_SCANCODE_T,                  KeyId::t},
    ScancodeKey{SDL_SCANCODE_U,                  KeyId::u},
    ScancodeKey{SDL_SCANCODE_V,                  KeyId::v},
    ScancodeKey{SDL_SCANCODE_W,                  KeyId::w},
    ScancodeKey{SDL_SCANCODE_X,                  KeyId::x},
    ScancodeKey{SDL_SCANCODE_Y,                  KeyId::y},
    ScancodeKey{SDL_SCANCODE_Z,                  KeyId::z},
    ScancodeKey{SDL_SCANCODE_1,                  KeyId::digit_1},
    ScancodeKey{SDL_SCANCODE_2,                  KeyId::digit_2},
    ScancodeKey{SDL_SCANCODE_3,                  KeyId::digit_3},
    ScancodeKey{SDL_SCANCODE_4,                  KeyId::digit_4},
    ScancodeKey{SDL_SCANCODE_5,                  KeyId::digit_5},
    ScancodeKey{SDL_SCANCODE_6,                  KeyId::digit_6},
    ScancodeKey{SDL_SCANCODE_7,                  KeyId::digit_7},
    ScancodeKey{SDL_SCANCODE_8,                  KeyId::digit_8},
    ScancodeKey{SDL_SCANCODE_9,                  KeyId::digit_9},
    ScancodeKey{SDL_SCANCODE_0,                  KeyId::digit_0},
    ScancodeKey{SDL_SCANCODE_MINUS,              KeyId::minus},
    ScancodeKey{SDL_SCANCODE_EQUALS,             KeyId::equals},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET,        KeyId::left_bracket},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET,       KeyId::right_bracket},
    ScancodeKey{SDL_SCANCODE_BACKSLASH,          KeyId::backslash},
    ScancodeKey{SDL_SCANCODE_NONUSBACKSLASH,     KeyId::non_us_backslash},
    ScancodeKey{SDL_SCANCODE_SEMICOLON,          KeyId::semicolon},
    ScancodeKey{SDL_SCANCODE_APOSTROPHE,         KeyId::apostrophe},
    ScancodeKey{SDL_SCANCODE_GRAVE,              KeyId::grave},
    ScancodeKey{SDL_SCANCODE_COMMA,              KeyId::comma},
    ScancodeKey{SDL_SCANCODE_PERIOD,             KeyId::period},
    ScancodeKey{SDL_SCANCODE_SLASH,              KeyId::slash},
    ScancodeKey{SDL_SCANCODE_SPACE,              KeyId::space},
    ScancodeKey{SDL_SCANCODE_ESCAPE,             KeyId::escape},
    ScancodeKey{SDL_SCANCODE_BACKSPACE,          KeyId::backspace},
    ScancodeKey{SDL_SCANCODE_TAB,                KeyId::tab},
    ScancodeKey{SDL_SCANCODE_RETURN,             KeyId::enter},
    ScancodeKey{SDL_SCANCODE_F1,                 KeyId::f1},
    ScancodeKey{SDL_SCANCODE_F2,                 KeyId::f2},
    ScancodeKey{SDL_SCANCODE_F3,                 KeyId::f3},
    ScancodeKey{SDL_SCANCODE_F4,                 KeyId::f4},
    ScancodeKey{SDL_SCANCODE_F5,                 KeyId::f5},
    ScancodeKey{SDL_SCANCODE_F6,                 KeyId::f6},
    ScancodeKey{SDL_SCANCODE_F7,                 KeyId::f7},
    ScancodeKey{SDL_SCANCODE_F8,                 KeyId::f8},
    ScancodeKey{SDL_SCANCODE_F9,                 KeyId::f9},
    ScancodeKey{SDL_SCANCODE_F10,                KeyId::f10},
    ScancodeKey{SDL_SCANCODE_F11,                KeyId::f11},
    ScancodeKey{SDL_SCANCODE_F12,                KeyId::f12},
    ScancodeKey{SDL_SCANCODE_HOME,               KeyId::home},
    ScancodeKey{SDL_SCANCODE_UP,                 KeyId::up},
    ScancodeKey{SDL_SCANCODE_PAGEUP,             KeyId::page_up},
    ScancodeKey{SDL_SCANCODE_LEFT,               KeyId::left},
    ScancodeKey{SDL_SCANCODE_RIGHT,              KeyId::right},
    ScancodeKey{SDL_SCANCODE_END,                KeyId::end},
    ScancodeKey{SDL_SCANCODE_DOWN,               KeyId::down},
    ScancodeKey{SDL_SCANCODE_PAGEDOWN,           KeyId::page_down},
    ScancodeKey{SDL_SCANCODE_INSERT,             KeyId::insert},
    ScancodeKey{SDL_SCANCODE_DELETE,             KeyId::del},
    ScancodeKey{SDL_SCANCODE_PRINTSCREEN,        KeyId::print_screen},
    ScancodeKey{SDL_SCANCODE_KP_7,               KeyId::keypad_7},
    ScancodeKey{SDL_SCANCODE_KP_8,               KeyId::keypad_8},
    ScancodeKey{SDL_SCANCODE_KP_9,               KeyId::keypad_9},
    ScancodeKey{SDL_SCANCODE_KP_4,               KeyId::keypad_4},
    ScancodeKey{SDL_SCANCODE_KP_5,               KeyId::keypad_5},
    ScancodeKey{SDL_SCANCODE_KP_6,               KeyId::keypad_6},
    ScancodeKey{SDL_SCANCODE_KP_1,               KeyId::keypad_1},
    ScancodeKey{SDL_SCANCODE_KP_2,               KeyId::keypad_2},
    ScancodeKey{SDL_SCANCODE_KP_3,               KeyId::keypad_3},
    ScancodeKey{SDL_SCANCODE_KP_0,               KeyId::keypad_0},
    ScancodeKey{SDL_SCANCODE_KP_PERIOD,          KeyId::keypad_period},
    ScancodeKey{SDL_SCANCODE_KP_DIVIDE,          KeyId::keypad_divide},
    ScancodeKey{SDL_SCANCODE_KP_MULTIPLY,        KeyId::keypad_multiply},
    ScancodeKey{SDL_SCANCODE_KP_MINUS,           KeyId::keypad_minus},
    ScancodeKey{SDL_SCANCODE_KP_PLUS,            KeyId::keypad_plus},
    ScancodeKey{SDL_SCANCODE_KP_ENTER,           KeyId::keypad_enter},
    ScancodeKey{SDL_SCANCODE_LSHIFT,             KeyId::shift},
    ScancodeKey{SDL_SCANCODE_RSHIFT,             KeyId::shift},
    ScancodeKey{SDL_SCANCODE_LCTRL,              KeyId::ctrl},
    ScancodeKey{SDL_SCANCODE_RCTRL,              KeyId::ctrl},
    ScancodeKey{SDL_SCANCODE_LALT,               KeyId::alt},
    ScancodeKey{SDL_SCANCODE_RALT,               KeyId::alt},
    ScancodeKey{SDL_SCANCODE_CAPSLOCK,           KeyId::caps_lock},
    ScancodeKey{SDL_SCANCODE_NUMLOCKCLEAR,       KeyId::num_lock},
    ScancodeKey{SDL_SCANCODE_SCROLLLOCK,         KeyId::scroll_lock},
    ScancodeKey{SDL_SCANCODE_PAUSE,              KeyId::pause},};
// clang-format on

KeyId key_id(SDL_Scancode scancode) {
  // The first match wins. Each scancode stands in the table once, so the order of the entries does
  // not affect the result; a second entry for the same scancode would never be reached.
  for (const ScancodeKey& entry : scancode_keys) {
    if (entry.scancode == scancode) return entry.key;
  }
  // A key absent from the table, such as F13, gets none, which the callers pass on unchecked to
  // platform::key_kind and table_key.
  return KeyId::none;
}

// The letter the layout puts on the key; none for a key that types no letter.
KeyId layout_letter(SDL_Keycode symbol) {
  // SDL gives a letter key its lower-case character as symbol, whatever Shift is doing, so a to z
  // (97 to 122) is enough. On a German layout the key at SDL_SCANCODE_Y has the symbol z: key_id
  // gives KeyId::y, while this looks up z. An é (233) lies outside the range and gives none.
  if (symbol >= SDLK_a && symbol <= SDLK_z) return letter_key(static_cast<char32_t>(symbol));
  return KeyId::none;
}

}  // namespace

// Uses the same lookup as translate_key_down, so both agree on the kind of a scancode. The
// qualified call is to the enclosing namespace's function, which takes a KeyId, not to this one
// again.
KeyKind key_kind(SDL_Scancode scancode) {
  return platform::key_kind(key_id(scancode));
}

// handle_key_down uses the result in two steps: it offers `down` to the keyboard watch, and only
// if the watch does not take it delivers `key` and remembers `text_follows` and `text_scan` for
// the text input event. For AltGr typing it has already cleared KMOD_RALT from `modifiers`, so the
// key is looked up as without Alt.
KeyTranslation translate_key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers) {
  KeyTranslation action;
  const KeyId key = key_id(scancode);
  // The KMOD masks cover both sides: right Alt alone is 0x0200, which ANDed with KMOD_ALT (0x0300)
  // is non-zero, so Alt counts as held. The flags go in by position as Ctrl, Alt, Shift; two of
  // them swapped would still compile.
  action.down = KeyDown{platform::key_kind(key), (modifiers & KMOD_CTRL) != 0,
                        (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_SHIFT) != 0};
  // Both the key's position and its layout letter go in, since they can differ. Num Lock is a
  // separate argument because `down` is filled with Ctrl, Alt and Shift only.
  const TableKey table =
      table_key(key, layout_letter(symbol), action.down, (modifiers & KMOD_NUM) != 0);
  // The key may be empty, so the caller tests it before delivering it.
  action.key = table.key;
  action.text_follows = table.text_follows;
  action.text_scan = table.text_scan;
  return action;
}

}  // namespace platform::sdl
