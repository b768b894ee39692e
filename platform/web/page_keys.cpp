/*
 * Turns one browser key-down into what a PC keyboard would give. The physical key is looked up by
 * its code in a fixed table, the modifier bits are rid of AltGr's side effects, and key, modifiers
 * and character go together to the shared key table. That table decides between a key of its own
 * and a typed character, which is then mapped to the PC's character set. Nothing is remembered
 * between calls, so the modifiers must come with each key-down.
 */
#include "platform/web/page_keys.h"

#include <array>

#include "fonts/cp437.h"

namespace platform::web {
namespace {

// One row of the lookup table. The name is a view of a string literal, so it stays valid for the
// whole run. Several names may share a key: both Shift keys give KeyId::shift.
struct CodeKey {
  std::string_view code;
  KeyId key;
};

// The KeyboardEvent.code names of the PC keyboard's keys.
// clang-format off
constexpr std::array code_keys = {
    CodeKey{"KeyA",            KeyId::a},
    CodeKey{"KeyB",            KeyId::b},
    CodeKey{"KeyC",            KeyId::c},
    CodeKey{"KeyD",            KeyId::d},
    CodeKey{"KeyE",            KeyId::e},
    CodeKey{"KeyF",            KeyId::f},
    CodeKey{"KeyG",            KeyId::g},
    CodeKey{"KeyH",            KeyId::h},
    CodeKey{"KeyI",            KeyId::i},
    CodeKey{"KeyJ",            KeyId::j},
    CodeKey{"KeyK",            KeyId::k},
    CodeKey{"KeyL",            KeyId::l},
    CodeKey{"KeyM",            KeyId::m},
    CodeKey{"KeyN",            KeyId::n},
    CodeKey{"KeyO",            KeyId::o},
    CodeKey{"KeyP",            KeyId::p},
    CodeKey{"KeyQ",            KeyId::q},
    CodeKey{"KeyR",            KeyId::r},
    CodeKey{"KeyS",            KeyId::s},
    CodeKey{"KeyT",            KeyId::t},
    CodeKey{"KeyU",            KeyId::u},
    CodeKey{"KeyV",            KeyId::v},
    CodeKey{"KeyW",            KeyId::w},
    CodeKey{"KeyX",            KeyId::x},
    CodeKey{"KeyY",            KeyId::y},
    CodeKey{"KeyZ",            KeyId::z},
    CodeKey{"Digit1",          KeyId::digit_1},
    CodeKey{"Digit2",          KeyId::digit_2},
    CodeKey{"Digit3",          KeyId::digit_3},
    CodeKey{"Digit4",          KeyId::digit_4},
    CodeKey{"Digit5",          KeyId::digit_5},
    CodeKey{"Digit6",          KeyId::digit_6},
    CodeKey{"Digit7",          KeyId::digit_7},
    CodeKey{"Digit8",          KeyId::digit_8},
    CodeKey{"Digit9",          KeyId::digit_9},
    CodeKey{"Digit0",          KeyId::digit_0},
    CodeKey{"Minus",           KeyId::minus},
    CodeKey{"Equal",           KeyId::equals},
    CodeKey{"BracketLeft",     KeyId::left_bracket},
    CodeKey{"BracketRight",    KeyId::right_bracket},
    CodeKey{"Backslash",       KeyId::backslash},
    CodeKey{"IntlBackslash",   KeyId::non_us_backslash},
    CodeKey{"Semicolon",       KeyId::semicolon},
    CodeKey{"Quote",           KeyId::apostrophe},
    CodeKey{"Backquote",       KeyId::grave},
    CodeKey{"Comma",           KeyId::comma},
    CodeKey{"Period",          KeyId::period},
    CodeKey{"Slash",           KeyId::slash},
    CodeKey{"Space",           KeyId::space},
    CodeKey{"Escape",          KeyId::escape},
    CodeKey{"Backspace",       KeyId::backspace},
    CodeKey{"Tab",             KeyId::tab},
    CodeKey{"Enter",           KeyId::enter},
    CodeKey{"F1",              KeyId::f1},
    CodeKey{"F2",              KeyId::f2},
    CodeKey{"F3",              KeyId::f3},
    CodeKey{"F4",              KeyId::f4},
    CodeKey{"F5",              KeyId::f5},
    CodeKey{"F6",              KeyId::f6},
    CodeKey{"F7",              KeyId::f7},
    CodeKey{"F8",              KeyId::f8},
    CodeKey{"F9",              KeyId::f9},
    CodeKey{"F10",             KeyId::f10},
    CodeKey{"F11",             KeyId::f11},
    CodeKey{"F12",             KeyId::f12},
    CodeKey{"Home",            KeyId::home},
    CodeKey{"ArrowUp",         KeyId::up},
    CodeKey{"PageUp",          KeyId::page_up},
    CodeKey{"ArrowLeft",       KeyId::left},
    CodeKey{"ArrowRight",      KeyId::right},
    CodeKey{"End",             KeyId::end},
    CodeKey{"ArrowDown",       KeyId::down},
    CodeKey{"PageDown",        KeyId::page_down},
    CodeKey{"Insert",          KeyId::insert},
    CodeKey{"Delete",          KeyId::del},
    CodeKey{"PrintScreen",     KeyId::print_screen},
    CodeKey{"Numpad7",         KeyId::keypad_7},
    CodeKey{"Numpad8",         KeyId::keypad_8},
    CodeKey{"Numpad9",         KeyId::keypad_9},
    CodeKey{"Numpad4",         KeyId::keypad_4},
    CodeKey{"Numpad5",         KeyId::keypad_5},
    CodeKey{"Numpad6",         KeyId::keypad_6},
    CodeKey{"Numpad1",         KeyId::keypad_1},
    CodeKey{"Numpad2",         KeyId::keypad_2},
    CodeKey{"Numpad3",         KeyId::keypad_3},
    CodeKey{"Numpad0",         KeyId::keypad_0},
    CodeKey{"NumpadDecimal",   KeyId::keypad_period},
    CodeKey{"NumpadDivide",    KeyId::keypad_divide},
    CodeKey{"NumpadMultiply",  KeyId::keypad_multiply},
    CodeKey{"NumpadSubtract",  KeyId::keypad_minus},
    CodeKey{"NumpadAdd",       KeyId::keypad_plus},
    CodeKey{"NumpadEnter",     KeyId::keypad_enter},
    CodeKey{"ShiftLeft",       KeyId::shift},
    CodeKey{"ShiftRight",      KeyId::shift},
    CodeKey{"ControlLeft",     KeyId::ctrl},
    CodeKey{"ControlRight",    KeyId::ctrl},
    CodeKey{"AltLeft",         KeyId::alt},
    CodeKey{"AltRight",        KeyId::alt},
    CodeKey{"CapsLock",        KeyId::caps_lock},
    CodeKey{"NumLock",         KeyId::num_lock},
    CodeKey{"ScrollLock",      KeyId::scroll_lock},
    CodeKey{"Pause",           KeyId::pause},};
// clang-format on

// Keys whose browser action is worth more than the key is to the game: the
// program still sees them.
bool browser_keeps(std::string_view code) {
  // Judged by the physical key alone, so Shift+F5 is left to the browser just as F5 is.
  return code == "F5" || code == "F11" || code == "F12";
}

// The typed character as a PC character code, paired with `scan`; nothing
// for characters the PC's character set lacks, for control characters and
// for 0 (no character).
std::optional<PcKey> typed_character(char32_t character, uint8_t scan) {
  // For example, é (U+00E9) is 0x82 in code page 437, while the euro sign has no place there and
  // gives nothing.
  const std::optional<uint8_t> code = fonts::cp437_from_unicode(character);
  if (!code) return std::nullopt;
  return PcKey{*code, scan};
}

}  // namespace

KeyId key_from_code(std::string_view code) {
  // Names are matched exactly, case included. A key that is not listed, such as "MetaLeft", falls
  // through to KeyId::none.
  for (const CodeKey& entry : code_keys) {
    if (entry.code == code) return entry.key;
  }
  return KeyId::none;
}

// AltGr's Ctrl and Alt must be removed first, because every later step reads the modifiers. With
// Ctrl, Alt and AltGr reported together the bits are 2 + 4 + 16 = 22; clearing 6 leaves 16, so the
// key counts as typed with neither Ctrl nor Alt. Without the AltGr bit, Ctrl+Alt stays as it is.
PageKey translate_page_key(std::string_view code, char32_t character, int modifiers) {
  PageKey page_key;
  // Some systems report AltGr as Ctrl+Alt as well.
  if ((modifiers & modifier::alt_graph) != 0) modifiers &= ~(modifier::ctrl | modifier::alt);
  const KeyId key = key_from_code(code);
  // Filled in for unknown codes too, with the kind that KeyId::none has. Num Lock has no place in
  // it and goes to the key table separately.
  page_key.down = KeyDown{key_kind(key), (modifiers & modifier::ctrl) != 0,
                          (modifiers & modifier::alt) != 0, (modifiers & modifier::shift) != 0};
  page_key.browser_keeps = browser_keeps(code);
  const bool enter = key == KeyId::enter || key == KeyId::keypad_enter;
  // Alt comes from the corrected modifiers, so AltGr+Enter does not toggle. The flag stops nothing
  // here: `down` and `key` are still filled in, so it is for the caller to look at it.
  page_key.full_screen_toggle = enter && page_key.down.alt;
  // The character a typing key gives comes with its key-down.
  const TableKey table =
      table_key(key, letter_key(character), page_key.down, (modifiers & modifier::num_lock) != 0);
  // When text follows, the character supplies the code and the table only the scan code, and a
  // character outside the PC's set leaves the key empty. Otherwise the table's own key is passed
  // on.
  page_key.key = table.text_follows ? typed_character(character, table.text_scan) : table.key;
  return page_key;
}

}  // namespace platform::web
