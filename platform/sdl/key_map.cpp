#include "platform/sdl/key_map.h"

#include <array>

namespace platform::sdl {
namespace {

// Where a key's character comes from when neither Ctrl nor Alt is held.
enum class Typing : uint8_t {
  text,   // the text input event, which follows the layout, Shift and Caps Lock
  table,  // the plain and shifted columns below
};

struct KeyRow {
  SDL_Scancode key;
  Typing typing;
  PcKey plain;
  PcKey shifted;
  PcKey with_ctrl;
  PcKey with_alt;
};

// Character 0 with scan code 0: the key gives nothing in that state.
constexpr PcKey none{};
constexpr PcKey ch(uint8_t character, uint8_t scan) {
  return PcKey{character, scan};
}
constexpr PcKey ext(uint8_t scan) {
  return PcKey{0, scan};
}

constexpr Typing T = Typing::text;
constexpr Typing K = Typing::table;

// What a PC keyboard gives for each key, as its BIOS translates it (the
// enhanced keyboard's codes, the grey keys reported as character 0). The
// plain and shifted columns of text keys are the US layout's; their scan code
// is paired with the typed character. For the keypad's digit keys the plain
// column is Num Lock off, the shifted column Num Lock on.
// clang-format off
constexpr std::array key_rows = {
    //     key                           typing plain            shifted          with Ctrl        with Alt
    KeyRow{SDL_SCANCODE_A,                T, ch('a', 0x1E),   ch('A', 0x1E),   ch(0x01, 0x1E),  ext(0x1E)},
    KeyRow{SDL_SCANCODE_B,                T, ch('b', 0x30),   ch('B', 0x30),   ch(0x02, 0x30),  ext(0x30)},
    KeyRow{SDL_SCANCODE_C,                T, ch('c', 0x2E),   ch('C', 0x2E),   ch(0x03, 0x2E),  ext(0x2E)},
    KeyRow{SDL_SCANCODE_D,                T, ch('d', 0x20),   ch('D', 0x20),   ch(0x04, 0x20),  ext(0x20)},
    KeyRow{SDL_SCANCODE_E,                T, ch('e', 0x12),   ch('E', 0x12),   ch(0x05, 0x12),  ext(0x12)},
    KeyRow{SDL_SCANCODE_F,                T, ch('f', 0x21),   ch('F', 0x21),   ch(0x06, 0x21),  ext(0x21)},
    KeyRow{SDL_SCANCODE_G,                T, ch('g', 0x22),   ch('G', 0x22),   ch(0x07, 0x22),  ext(0x22)},
    KeyRow{SDL_SCANCODE_H,                T, ch('h', 0x23),   ch('H', 0x23),   ch(0x08, 0x23),  ext(0x23)},
    KeyRow{SDL_SCANCODE_I,                T, ch('i', 0x17),   ch('I', 0x17),   ch(0x09, 0x17),  ext(0x17)},
    KeyRow{SDL_SCANCODE_J,                T, ch('j', 0x24),   ch('J', 0x24),   ch(0x0A, 0x24),  ext(0x24)},
    KeyRow{SDL_SCANCODE_K,                T, ch('k', 0x25),   ch('K', 0x25),   ch(0x0B, 0x25),  ext(0x25)},
    KeyRow{SDL_SCANCODE_L,                T, ch('l', 0x26),   ch('L', 0x26),   ch(0x0C, 0x26),  ext(0x26)},
    KeyRow{SDL_SCANCODE_M,                T, ch('m', 0x32),   ch('M', 0x32),   ch(0x0D, 0x32),  ext(0x32)},
    KeyRow{SDL_SCANCODE_N,                T, ch('n', 0x31),   ch('N', 0x31),   ch(0x0E, 0x31),  ext(0x31)},
    KeyRow{SDL_SCANCODE_O,                T, ch('o', 0x18),   ch('O', 0x18),   ch(0x0F, 0x18),  ext(0x18)},
    KeyRow{SDL_SCANCODE_P,                T, ch('p', 0x19),   ch('P', 0x19),   ch(0x10, 0x19),  ext(0x19)},
    KeyRow{SDL_SCANCODE_Q,                T, ch('q', 0x10),   ch('Q', 0x10),   ch(0x11, 0x10),  ext(0x10)},
    KeyRow{SDL_SCANCODE_R,                T, ch('r', 0x13),   ch('R', 0x13),   ch(0x12, 0x13),  ext(0x13)},
    KeyRow{SDL_SCANCODE_S,                T, ch('s', 0x1F),   ch('S', 0x1F),   ch(0x13, 0x1F),  ext(0x1F)},
    KeyRow{SDL_SCANCODE_T,                T, ch('t', 0x14),   ch('T', 0x14),   ch(0x14, 0x14),  ext(0x14)},
    KeyRow{SDL_SCANCODE_U,                T, ch('u', 0x16),   ch('U', 0x16),   ch(0x15, 0x16),  ext(0x16)},
    KeyRow{SDL_SCANCODE_V,                T, ch('v', 0x2F),   ch('V', 0x2F),   ch(0x16, 0x2F),  ext(0x2F)},
    KeyRow{SDL_SCANCODE_W,                T, ch('w', 0x11),   ch('W', 0x11),   ch(0x17, 0x11),  ext(0x11)},
    KeyRow{SDL_SCANCODE_X,                T, ch('x', 0x2D),   ch('X', 0x2D),   ch(0x18, 0x2D),  ext(0x2D)},
    KeyRow{SDL_SCANCODE_Y,                T, ch('y', 0x15),   ch('Y', 0x15),   ch(0x19, 0x15),  ext(0x15)},
    KeyRow{SDL_SCANCODE_Z,                T, ch('z', 0x2C),   ch('Z', 0x2C),   ch(0x1A, 0x2C),  ext(0x2C)},
    KeyRow{SDL_SCANCODE_1,                T, ch('1', 0x02),   ch('!', 0x02),   none,            ext(0x78)},
    KeyRow{SDL_SCANCODE_2,                T, ch('2', 0x03),   ch('@', 0x03),   ext(0x03),       ext(0x79)},
    KeyRow{SDL_SCANCODE_3,                T, ch('3', 0x04),   ch('#', 0x04),   none,            ext(0x7A)},
    KeyRow{SDL_SCANCODE_4,                T, ch('4', 0x05),   ch('$', 0x05),   none,            ext(0x7B)},
    KeyRow{SDL_SCANCODE_5,                T, ch('5', 0x06),   ch('%', 0x06),   none,            ext(0x7C)},
    KeyRow{SDL_SCANCODE_6,                T, ch('6', 0x07),   ch('^', 0x07),   ch(0x1E, 0x07),  ext(0x7D)},
    KeyRow{SDL_SCANCODE_7,                T, ch('7', 0x08),   ch('&', 0x08),   none,            ext(0x7E)},
    KeyRow{SDL_SCANCODE_8,                T, ch('8', 0x09),   ch('*', 0x09),   none,            ext(0x7F)},
    KeyRow{SDL_SCANCODE_9,                T, ch('9', 0x0A),   ch('(', 0x0A),   none,            ext(0x80)},
    KeyRow{SDL_SCANCODE_0,                T, ch('0', 0x0B),   ch(')', 0x0B),   none,            ext(0x81)},
    KeyRow{SDL_SCANCODE_MINUS,            T, ch('-', 0x0C),   ch('_', 0x0C),   ch(0x1F, 0x0C),  ext(0x82)},
    KeyRow{SDL_SCANCODE_EQUALS,           T, ch('=', 0x0D),   ch('+', 0x0D),   none,            ext(0x83)},
    KeyRow{SDL_SCANCODE_LEFTBRACKET,      T, ch('[', 0x1A),   ch('{', 0x1A),   ch(0x1B, 0x1A),  ext(0x1A)},
    KeyRow{SDL_SCANCODE_RIGHTBRACKET,     T, ch(']', 0x1B),   ch('}', 0x1B),   ch(0x1D, 0x1B),  ext(0x1B)},
    KeyRow{SDL_SCANCODE_BACKSLASH,        T, ch('\\', 0x2B),  ch('|', 0x2B),   ch(0x1C, 0x2B),  ext(0x2B)},
    KeyRow{SDL_SCANCODE_NONUSBACKSLASH,   T, ch('\\', 0x56),  ch('|', 0x56),   none,            none},
    KeyRow{SDL_SCANCODE_SEMICOLON,        T, ch(';', 0x27),   ch(':', 0x27),   none,            ext(0x27)},
    KeyRow{SDL_SCANCODE_APOSTROPHE,       T, ch('\'', 0x28),  ch('"', 0x28),   none,            ext(0x28)},
    KeyRow{SDL_SCANCODE_GRAVE,            T, ch('`', 0x29),   ch('~', 0x29),   none,            ext(0x29)},
    KeyRow{SDL_SCANCODE_COMMA,            T, ch(',', 0x33),   ch('<', 0x33),   none,            ext(0x33)},
    KeyRow{SDL_SCANCODE_PERIOD,           T, ch('.', 0x34),   ch('>', 0x34),   none,            ext(0x34)},
    KeyRow{SDL_SCANCODE_SLASH,            T, ch('/', 0x35),   ch('?', 0x35),   none,            ext(0x35)},
    KeyRow{SDL_SCANCODE_SPACE,            T, ch(' ', 0x39),   ch(' ', 0x39),   ch(' ', 0x39),   ch(' ', 0x39)},
    KeyRow{SDL_SCANCODE_ESCAPE,           K, ch(27, 0x01),    ch(27, 0x01),    ch(27, 0x01),    ext(0x01)},
    KeyRow{SDL_SCANCODE_BACKSPACE,        K, ch(8, 0x0E),     ch(8, 0x0E),     ch(0x7F, 0x0E),  ext(0x0E)},
    KeyRow{SDL_SCANCODE_TAB,              K, ch(9, 0x0F),     ext(0x0F),       ext(0x94),       ext(0xA5)},
    KeyRow{SDL_SCANCODE_RETURN,           K, ch(13, 0x1C),    ch(13, 0x1C),    ch(10, 0x1C),    ext(0x1C)},
    KeyRow{SDL_SCANCODE_F1,               K, ext(0x3B),       ext(0x54),       ext(0x5E),       ext(0x68)},
    KeyRow{SDL_SCANCODE_F2,               K, ext(0x3C),       ext(0x55),       ext(0x5F),       ext(0x69)},
    KeyRow{SDL_SCANCODE_F3,               K, ext(0x3D),       ext(0x56),       ext(0x60),       ext(0x6A)},
    KeyRow{SDL_SCANCODE_F4,               K, ext(0x3E),       ext(0x57),       ext(0x61),       ext(0x6B)},
    KeyRow{SDL_SCANCODE_F5,               K, ext(0x3F),       ext(0x58),       ext(0x62),       ext(0x6C)},
    KeyRow{SDL_SCANCODE_F6,               K, ext(0x40),       ext(0x59),       ext(0x63),       ext(0x6D)},
    KeyRow{SDL_SCANCODE_F7,               K, ext(0x41),       ext(0x5A),       ext(0x64),       ext(0x6E)},
    KeyRow{SDL_SCANCODE_F8,               K, ext(0x42),       ext(0x5B),       ext(0x65),       ext(0x6F)},
    KeyRow{SDL_SCANCODE_F9,               K, ext(0x43),       ext(0x5C),       ext(0x66),       ext(0x70)},
    KeyRow{SDL_SCANCODE_F10,              K, ext(0x44),       ext(0x5D),       ext(0x67),       ext(0x71)},
    KeyRow{SDL_SCANCODE_F11,              K, ext(0x85),       ext(0x87),       ext(0x89),       ext(0x8B)},
    KeyRow{SDL_SCANCODE_F12,              K, ext(0x86),       ext(0x88),       ext(0x8A),       ext(0x8C)},
    KeyRow{SDL_SCANCODE_HOME,             K, ext(0x47),       ext(0x47),       ext(0x77),       ext(0x97)},
    KeyRow{SDL_SCANCODE_UP,               K, ext(0x48),       ext(0x48),       ext(0x8D),       ext(0x98)},
    KeyRow{SDL_SCANCODE_PAGEUP,           K, ext(0x49),       ext(0x49),       ext(0x84),       ext(0x99)},
    KeyRow{SDL_SCANCODE_LEFT,             K, ext(0x4B),       ext(0x4B),       ext(0x73),       ext(0x9B)},
    KeyRow{SDL_SCANCODE_RIGHT,            K, ext(0x4D),       ext(0x4D),       ext(0x74),       ext(0x9D)},
    KeyRow{SDL_SCANCODE_END,              K, ext(0x4F),       ext(0x4F),       ext(0x75),       ext(0x9F)},
    KeyRow{SDL_SCANCODE_DOWN,             K, ext(0x50),       ext(0x50),       ext(0x91),       ext(0xA0)},
    KeyRow{SDL_SCANCODE_PAGEDOWN,         K, ext(0x51),       ext(0x51),       ext(0x76),       ext(0xA1)},
    KeyRow{SDL_SCANCODE_INSERT,           K, ext(0x52),       ext(0x52),       ext(0x92),       ext(0xA2)},
    KeyRow{SDL_SCANCODE_DELETE,           K, ext(0x53),       ext(0x53),       ext(0x93),       ext(0xA3)},
    KeyRow{SDL_SCANCODE_PRINTSCREEN,      K, none,            none,            ext(0x72),       none},
    KeyRow{SDL_SCANCODE_KP_7,             K, ext(0x47),       ch('7', 0x47),   ext(0x77),       none},
    KeyRow{SDL_SCANCODE_KP_8,             K, ext(0x48),       ch('8', 0x48),   ext(0x8D),       none},
    KeyRow{SDL_SCANCODE_KP_9,             K, ext(0x49),       ch('9', 0x49),   ext(0x84),       none},
    KeyRow{SDL_SCANCODE_KP_4,             K, ext(0x4B),       ch('4', 0x4B),   ext(0x73),       none},
    KeyRow{SDL_SCANCODE_KP_5,             K, ext(0x4C),       ch('5', 0x4C),   ext(0x8F),       none},
    KeyRow{SDL_SCANCODE_KP_6,             K, ext(0x4D),       ch('6', 0x4D),   ext(0x74),       none},
    KeyRow{SDL_SCANCODE_KP_1,             K, ext(0x4F),       ch('1', 0x4F),   ext(0x75),       none},
    KeyRow{SDL_SCANCODE_KP_2,             K, ext(0x50),       ch('2', 0x50),   ext(0x91),       none},
    KeyRow{SDL_SCANCODE_KP_3,             K, ext(0x51),       ch('3', 0x51),   ext(0x76),       none},
    KeyRow{SDL_SCANCODE_KP_0,             K, ext(0x52),       ch('0', 0x52),   ext(0x92),       none},
    KeyRow{SDL_SCANCODE_KP_PERIOD,        K, ext(0x53),       ch('.', 0x53),   ext(0x93),       none},
    KeyRow{SDL_SCANCODE_KP_DIVIDE,        K, ch('/', 0x35),   ch('/', 0x35),   ext(0x95),       ext(0xA4)},
    KeyRow{SDL_SCANCODE_KP_MULTIPLY,      K, ch('*', 0x37),   ch('*', 0x37),   ext(0x96),       ext(0x37)},
    KeyRow{SDL_SCANCODE_KP_MINUS,         K, ch('-', 0x4A),   ch('-', 0x4A),   ext(0x8E),       ext(0x4A)},
    KeyRow{SDL_SCANCODE_KP_PLUS,          K, ch('+', 0x4E),   ch('+', 0x4E),   ext(0x90),       ext(0x4E)},
    KeyRow{SDL_SCANCODE_KP_ENTER,         K, ch(13, 0x1C),    ch(13, 0x1C),    ch(10, 0x1C),    ext(0xA6)},
};
// clang-format on

const KeyRow* find_row(SDL_Scancode scancode) {
  for (const KeyRow& row : key_rows) {
    if (row.key == scancode) return &row;
  }
  return nullptr;
}

// With Ctrl or Alt a letter key means the letter the layout puts on it, as
// a PC keyboard driver for that layout gives it.
SDL_Scancode layout_key(SDL_Scancode scancode, SDL_Keycode symbol) {
  if (symbol >= SDLK_a && symbol <= SDLK_z)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (symbol - SDLK_a));
  return scancode;
}

bool is_keypad_digit(SDL_Scancode scancode) {
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

// The column of the row in force: Alt before Ctrl before Shift, as the BIOS
// checks them; Num Lock turns the keypad's digit keys over.
PcKey column(const KeyRow& row, const KeyDown& down, bool num_lock) {
  if (down.alt) return row.with_alt;
  if (down.ctrl) return row.with_ctrl;
  const bool shifted = down.shift != (num_lock && is_keypad_digit(row.key));
  return shifted ? row.shifted : row.plain;
}

}  // namespace

KeyKind key_kind(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return KeyKind::shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return KeyKind::ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return KeyKind::alt;
    case SDL_SCANCODE_CAPSLOCK:
      return KeyKind::caps_lock;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return KeyKind::num_lock;
    case SDL_SCANCODE_SCROLLLOCK:
      return KeyKind::scroll_lock;
    case SDL_SCANCODE_INSERT:
      return KeyKind::insert;
    case SDL_SCANCODE_PAUSE:
      return KeyKind::pause;
    case SDL_SCANCODE_PRINTSCREEN:
      return KeyKind::print_screen;
    default:
      return KeyKind::ordinary;
  }
}

KeyTranslation translate_key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers) {
  KeyTranslation action;
  action.down = KeyDown{key_kind(scancode), (modifiers & KMOD_CTRL) != 0,
                        (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_SHIFT) != 0};
  const bool plain_typing = !action.down.ctrl && !action.down.alt;
  const KeyRow* row = find_row(plain_typing ? scancode : layout_key(scancode, symbol));
  if (row == nullptr) {
    // Keys of other layouts type what the layout gives; modifiers, lock keys
    // and the rest give nothing.
    action.text_follows = plain_typing && action.down.kind == KeyKind::ordinary;
    return action;
  }
  if (plain_typing && row->typing == Typing::text) {
    action.text_follows = true;
    action.text_scan = row->plain.scan;
    return action;
  }
  const PcKey key = column(*row, action.down, (modifiers & KMOD_NUM) != 0);
  if (key != none) action.key = key;
  return action;
}

}  // namespace platform::sdl
