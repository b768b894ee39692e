/*
 * Turns the numbers of one key-down into a WinKey, and separately joins the UTF-16 units of typed
 * text into code points. In translate_win_key the scan code first picks the physical key, the
 * modifiers are then corrected for AltGr, Pause and Break are settled by their virtual-key code,
 * and the rest goes to the shared key table. That order matters, because each later step reads the
 * corrected modifiers. The only state carried between calls is the pending surrogate, which the
 * caller keeps.
 */
#include "platform/win32/win_keys.h"

#include <array>

#include "fonts/cp437.h"

namespace platform::win32 {
namespace {

// One scan code can stand for two keys, told apart by the extended flag. KeyId::none in a column
// means that the code names no key in that form, and the key is then treated as unknown rather
// than as its twin.
struct ScanKey {
  uint8_t scan;
  KeyId plain;     // without the extended flag
  KeyId extended;  // with it
};

// Scan code set 1, as Windows reports it, with the grey keys' extended twins.
// clang-format off
constexpr std::array scan_keys = {
    ScanKey{0x01, KeyId::escape,          KeyId::none},
    ScanKey{0x02, KeyId::digit_1,         KeyId::none},
    ScanKey{0x03, KeyId::digit_2,         KeyId::none},
    ScanKey{0x04, KeyId::digit_3,         KeyId::none},
    ScanKey{0x05, KeyId::digit_4,         KeyId::none},
    ScanKey{0x06, KeyId::digit_5,         KeyId::none},
    ScanKey{0x07, KeyId::digit_6,         KeyId::none},
    ScanKey{0x08, KeyId::digit_7,         KeyId::none},
    ScanKey{0x09, KeyId::digit_8,         KeyId::none},
    ScanKey{0x0A, KeyId::digit_9,         KeyId::none},
    ScanKey{0x0B, KeyId::digit_0,         KeyId::none},
    ScanKey{0x0C, KeyId::minus,           KeyId::none},
    ScanKey{0x0D, KeyId::equals,          KeyId::none},
    ScanKey{0x0E, KeyId::backspace,       KeyId::none},
    ScanKey{0x0F, KeyId::tab,             KeyId::none},
    ScanKey{0x10, KeyId::q,               KeyId::none},
    ScanKey{0x11, KeyId::w,               KeyId::none},
    ScanKey{0x12, KeyId::e,               KeyId::none},
    ScanKey{0x13, KeyId::r,               KeyId::none},
    ScanKey{0x14, KeyId::t,               KeyId::none},
    ScanKey{0x15, KeyId::y,               KeyId::none},
    ScanKey{0x16, KeyId::u,               KeyId::none},
    ScanKey{0x17, KeyId::i,               KeyId::none},
    ScanKey{0x18, KeyId::o,               KeyId::none},
    ScanKey{0x19, KeyId::p,               KeyId::none},
    ScanKey{0x1A, KeyId::left_bracket,    KeyId::none},
    ScanKey{0x1B, KeyId::right_bracket,   KeyId::none},
    ScanKey{0x1C, KeyId::enter,           KeyId::keypad_enter},
    ScanKey{0x1D, KeyId::ctrl,            KeyId::ctrl},
    ScanKey{0x1E, KeyId::a,               KeyId::none},
    ScanKey{0x1F, KeyId::s,               KeyId::none},
    ScanKey{0x20, KeyId::d,               KeyId::none},
    ScanKey{0x21, KeyId::f,               KeyId::none},
    ScanKey{0x22, KeyId::g,               KeyId::none},
    ScanKey{0x23, KeyId::h,               KeyId::none},
    ScanKey{0x24, KeyId::j,               KeyId::none},
    ScanKey{0x25, KeyId::k,               KeyId::none},
    ScanKey{0x26, KeyId::l,               KeyId::none},
    ScanKey{0x27, KeyId::semicolon,       KeyId::none},
    ScanKey{0x28, KeyId::apostrophe,      KeyId::none},
    ScanKey{0x29, KeyId::grave,           KeyId::none},
    ScanKey{0x2A, KeyId::shift,           KeyId::none},
    ScanKey{0x2B, KeyId::backslash,       KeyId::none},
    ScanKey{0x2C, KeyId::z,               KeyId::none},
    ScanKey{0x2D, KeyId::x,               KeyId::none},
    ScanKey{0x2E, KeyId::c,               KeyId::none},
    ScanKey{0x2F, KeyId::v,               KeyId::none},
    ScanKey{0x30, KeyId::b,               KeyId::none},
    ScanKey{0x31, KeyId::n,               KeyId::none},
    ScanKey{0x32, KeyId::m,               KeyId::none},
    ScanKey{0x33, KeyId::comma,           KeyId::none},
    ScanKey{0x34, KeyId::period,          KeyId::none},
    ScanKey{0x35, KeyId::slash,           KeyId::keypad_divide},
    ScanKey{0x36, KeyId::shift,           KeyId::shift},
    ScanKey{0x37, KeyId::keypad_multiply, KeyId::print_screen},
    ScanKey{0x38, KeyId::alt,             KeyId::alt},
    ScanKey{0x39, KeyId::space,           KeyId::none},
    ScanKey{0x3A, KeyId::caps_lock,       KeyId::none},
    ScanKey{0x3B, KeyId::f1,              KeyId::none},
    ScanKey{0x3C, KeyId::f2,              KeyId::none},
    ScanKey{0x3D, KeyId::f3,              KeyId::none},
    ScanKey{0x3E, KeyId::f4,              KeyId::none},
    ScanKey{0x3F, KeyId::f5,              KeyId::none},
    ScanKey{0x40, KeyId::f6,              KeyId::none},
    ScanKey{0x41, KeyId::f7,              KeyId::none},
    ScanKey{0x42, KeyId::f8,              KeyId::none},
    ScanKey{0x43, KeyId::f9,              KeyId::none},
    ScanKey{0x44, KeyId::f10,             KeyId::none},
    ScanKey{0x45, KeyId::pause,           KeyId::num_lock},
    ScanKey{0x46, KeyId::scroll_lock,     KeyId::pause},
    ScanKey{0x47, KeyId::keypad_7,        KeyId::home},
    ScanKey{0x48, KeyId::keypad_8,        KeyId::up},
    ScanKey{0x49, KeyId::keypad_9,        KeyId::page_up},
    ScanKey{0x4A, KeyId::keypad_minus,    KeyId::none},
    ScanKey{0x4B, KeyId::keypad_4,        KeyId::left},
    ScanKey{0x4C, KeyId::keypad_5,        KeyId::none},
    ScanKey{0x4D, KeyId::keypad_6,        KeyId::right},
    ScanKey{0x4E, KeyId::keypad_plus,     KeyId::none},
    ScanKey{0x4F, KeyId::keypad_1,        KeyId::end},
    ScanKey{0x50, KeyId::keypad_2,        KeyId::down},
    ScanKey{0x51, KeyId::keypad_3,        KeyId::page_down},
    ScanKey{0x52, KeyId::keypad_0,        KeyId::insert},
    ScanKey{0x53, KeyId::keypad_period,   KeyId::del},
    ScanKey{0x56, KeyId::non_us_backslash, KeyId::none},
    ScanKey{0x57, KeyId::f11,             KeyId::none},
    ScanKey{0x58, KeyId::f12,             KeyId::none},
};
// clang-format on

// The key a virtual-key code names whatever its scan code: Windows turns
// Ctrl+Pause into VK_CANCEL and Ctrl+Num Lock into VK_PAUSE, with scan codes
// that differ between keyboards and systems.
std::optional<KeyDown> special_key_down(int virtual_key, const KeyDown& held) {
  // Ctrl is set here whatever `held` says, since this code itself means that Ctrl was down. The
  // kind is then the same as for Pause alone, and only the Ctrl flag tells a break from a hold.
  if (virtual_key == virtual_key::cancel)
    return KeyDown{KeyKind::pause, true, held.alt, held.shift};
  if (virtual_key == virtual_key::pause) {
    // Pause alone holds, and so does Ctrl+Num Lock, as the PC's keyboard gave it.
    return KeyDown{held.ctrl ? KeyKind::num_lock : KeyKind::pause, held.ctrl, held.alt, held.shift};
  }
  return std::nullopt;
}

// The letter the layout puts on the key; none for a key that types no letter.
KeyId layout_letter(int virtual_key) {
  // Virtual-key codes for letters follow the layout, not the key's place. On a German keyboard the
  // key with scan code 0x15, y in the table above, reports 0x5A, and 0x5A - 0x41 = 25 gives z.
  if (virtual_key >= virtual_key::letter_a && virtual_key <= virtual_key::letter_z)
    return letter_key(static_cast<char32_t>('a' + (virtual_key - virtual_key::letter_a)));
  return KeyId::none;
}

// What the key types on the US layout, as the table's plain or shifted column.
bool is_keys_own_character(const KeyRow& row, char32_t typed) {
  return typed == row.plain.character || typed == row.shifted.character;
}

}  // namespace

// Searches the table from its start, and a code that is not in it gives KeyId::none. The flag
// decides between the columns: 0x47 is keypad_7 without it and home with it, and 0x2A with it is
// no key at all. Num Lock and Pause share 0x45, where the flag marks Num Lock.
KeyId key_from_scan(int scan, bool extended) {
  for (const ScanKey& entry : scan_keys) {
    if (entry.scan == scan) return extended ? entry.extended : entry.plain;
  }
  return KeyId::none;
}

// `modifiers` is a local copy, so taking AltGr out of it below does not reach the caller's value.
// `typed` serves only to recognise AltGr and is not stored in the result: for a typing key the
// caller pairs the character with text_scan when text_follows is set.
WinKey translate_win_key(int virtual_key, int scan, bool extended, int modifiers, char32_t typed) {
  WinKey win_key;
  const KeyId key = key_from_scan(scan, extended);
  // Right Alt that makes the key type a character of its own is the layout's
  // AltGr (Windows adds a left Ctrl to it): typed as without Ctrl and Alt.
  const KeyRow* own_row = find_key_row(key);
  // On a German layout, right Alt with Q types @, which is neither q nor Q, so it counts as AltGr;
  // on a US layout the same keys type q and stay Alt+Q. The lower bound of 0x20 leaves out control
  // characters and the 0 that stands for no character, so right Alt with Enter keeps its
  // modifiers. For a key without a row in the table, any character from 0x20 up counts.
  const bool alt_gr = (modifiers & modifier::right_alt) != 0 && typed >= 0x20 &&
                      (own_row == nullptr || !is_keys_own_character(*own_row, typed));
  // This has to come before `down` is built, or text typed with AltGr would be taken for a
  // Ctrl+Alt combination. Shift and Num Lock stay as they were.
  if (alt_gr) modifiers &= ~(modifier::ctrl | modifier::alt | modifier::right_alt);
  win_key.down = KeyDown{key_kind(key), (modifiers & modifier::ctrl) != 0,
                         (modifiers & modifier::alt) != 0, (modifiers & modifier::shift) != 0};
  // Checked by virtual-key code before the table is asked, because the scan code may name another
  // key here. The early return leaves `key` empty and text_follows false, so nothing is queued and
  // no character is expected: these keys act through `down` alone.
  if (const std::optional<KeyDown> special = special_key_down(virtual_key, win_key.down)) {
    win_key.down = *special;
    return win_key;
  }
  const bool enter = key == KeyId::enter || key == KeyId::keypad_enter;
  // Alt is read after the AltGr correction. Setting the flag does not end the translation: the
  // table is still asked and the other fields are filled, so the caller has to look at the flag
  // first.
  win_key.full_screen_toggle = enter && win_key.down.alt;
  // The table gets both the physical key and the layout's letter, which differ wherever a layout
  // moves letters. Num Lock is passed by itself because it is not among the values put into
  // `down`.
  const TableKey table = table_key(key, layout_letter(virtual_key), win_key.down,
                                   (modifiers & modifier::num_lock) != 0);
  win_key.key = table.key;
  win_key.text_follows = table.text_follows;
  win_key.text_scan = table.text_scan;
  return win_key;
}

// `pending_high` belongs to the caller, has to start at 0 and must be the same variable for
// successive units. 0 can mean "none" because every high surrogate is at least 0xD800.
std::optional<char32_t> join_utf16(char16_t unit, char16_t& pending_high) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    // A second high surrogate in a row replaces the first, which is lost.
    pending_high = unit;
    return std::nullopt;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    const char16_t high = pending_high;
    // Cleared before the test, so one high surrogate can pair with one low surrogate at most. A
    // low one arriving alone is dropped.
    pending_high = 0;
    if (high == 0) return std::nullopt;
    // Each half carries ten bits above its base. For 0xD83D then 0xDE00, the high half gives 0x3D
    // << 10 = 0xF400 and the low half 0x200; with 0x10000 added the code point is 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00);
  }
  // An ordinary unit is whole by itself. It also discards a high surrogate left waiting, which
  // would otherwise join a later, unrelated low one.
  pending_high = 0;
  return unit;
}

}  // namespace platform::win32
