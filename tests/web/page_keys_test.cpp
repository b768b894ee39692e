/*
 * Checks how a browser's key event becomes a PC key. The tests hand translate_page_key a key's
 * code, its character and the modifiers held, then look at the typed key, the key-down meant for
 * the keyboard watch, and the flags that leave a key to the page or the browser. The last test
 * goes a level lower, to the lookup from a code to a key and from there to its table row. Nothing
 * is shared between the tests, so their order does not matter.
 */
#include "platform/web/page_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace platform::web {
namespace {

constexpr int shift = modifier::shift;
constexpr int ctrl = modifier::ctrl;
constexpr int alt = modifier::alt;
constexpr int num_lock = modifier::num_lock;

// One key event and what it must give. An empty key means that nothing is typed, though the
// key-down is still reported with its kind; most keys are ordinary, so only the others name one.
struct KeyCase {
  std::string_view code;
  char32_t character;
  int modifiers;
  std::optional<PcKey> key;
  KeyKind kind = KeyKind::ordinary;
};

TEST(PageKeys, GiveThePcKeysOfTheSharedTable) {
  // With Ctrl, a letter gives its place in the alphabet and the scan code of the letter, not of
  // the key pressed: 'a' on KeyQ gives 0x01 with 0x1E, while without Ctrl it keeps the key's own
  // 0x10. Keys that type no character have 0 in its place and are told apart by the scan code.
  const KeyCase cases[] = {
      {"KeyA", 'a', 0, PcKey{'a', 0x1E}},
      {"KeyA", 'A', shift, PcKey{'A', 0x1E}},
      // A layout's own letter on the key (AZERTY's A on the US Q key).
      {"KeyQ", 'a', 0, PcKey{'a', 0x10}},
      {"KeyQ", 'a', ctrl, PcKey{0x01, 0x1E}},
      {"KeyC", 'c', ctrl, PcKey{0x03, 0x2E}},
      {"KeyX", 'x', alt, PcKey{0, 0x2D}},
      {"Digit2", '2', ctrl, PcKey{0, 0x03}},
      {"Digit1", '!', shift, PcKey{'!', 0x02}},
      {"Space", ' ', 0, PcKey{' ', 0x39}},
      {"Enter", 0, 0, PcKey{13, 0x1C}},
      {"NumpadEnter", 0, ctrl, PcKey{10, 0x1C}},
      {"Backspace", 0, 0, PcKey{8, 0x0E}},
      {"Tab", 0, 0, PcKey{9, 0x0F}},
      {"Tab", 0, shift, PcKey{0, scan::shift_tab}},
      {"Escape", 0, 0, PcKey{27, 0x01}},
      {"ArrowLeft", 0, 0, PcKey{0, scan::left}},
      {"ArrowRight", 0, ctrl, PcKey{0, scan::ctrl_right}},
      {"Home", 0, 0, PcKey{0, scan::home}},
      {"End", 0, ctrl, PcKey{0, scan::ctrl_end}},
      {"Delete", 0, 0, PcKey{0, scan::del}},
      {"Insert", 0, 0, PcKey{0, scan::insert}, KeyKind::insert},
      {"F1", 0, 0, PcKey{0, scan::f1}},
      {"F12", 0, 0, PcKey{0, scan::f12}},
      // The keypad's digits follow Num Lock, not the typed character.
      {"Numpad4", '4', num_lock, PcKey{'4', 0x4B}},
      {"Numpad4", 0, 0, PcKey{0, scan::left}},
      {"NumpadAdd", '+', 0, PcKey{'+', 0x4E}},
      // Another layout's key types its character when code page 437 has it.
      {"IntlRo", U'\u00e9', 0, PcKey{0x82, 0}},
      {"IntlRo", U'\u20ac', 0, std::nullopt},
      {"Unidentified", 0, 0, std::nullopt},
      // A typing key whose key-down carries no character (a dead key) types nothing.
      {"Quote", 0, 0, std::nullopt},
      // Keys for the keyboard watch alone.
      {"ShiftLeft", 0, shift, std::nullopt, KeyKind::shift},
      {"ControlRight", 0, ctrl, std::nullopt, KeyKind::ctrl},
      {"AltLeft", 0, alt, std::nullopt, KeyKind::alt},
      {"CapsLock", 0, 0, std::nullopt, KeyKind::caps_lock},
      {"NumLock", 0, ctrl, std::nullopt, KeyKind::num_lock},
      {"ScrollLock", 0, ctrl, std::nullopt, KeyKind::scroll_lock},
      {"Pause", 0, 0, std::nullopt, KeyKind::pause},
      {"Pause", 0, ctrl, std::nullopt, KeyKind::pause},
      {"PrintScreen", 0, ctrl, PcKey{0, scan::ctrl_print_screen}, KeyKind::print_screen},
  };
  for (const KeyCase& c : cases) {
    // Names the failing row, as the checks below are the same lines for all of them.
    SCOPED_TRACE(std::string(c.code) + " with modifiers " + std::to_string(c.modifiers));
    const PageKey page_key = translate_page_key(c.code, c.character, c.modifiers);
    EXPECT_EQ(page_key.key, c.key);
    EXPECT_EQ(page_key.down.kind, c.kind);
    // The key-down carries the modifiers as they were passed in, even for keys that type nothing.
    EXPECT_EQ(page_key.down.ctrl, (c.modifiers & ctrl) != 0);
    EXPECT_EQ(page_key.down.alt, (c.modifiers & alt) != 0);
    EXPECT_EQ(page_key.down.shift, (c.modifiers & shift) != 0);
    EXPECT_FALSE(page_key.full_screen_toggle);
  }
}

TEST(PageKeys, AltGrTypesTheLayoutsCharacterEvenWhenReportedWithCtrlAndAlt) {
  // Some systems report AltGr as Ctrl and Alt together. Taken at their word, these would turn the
  // character into a control or Alt key, so with alt_graph set the character is typed as it is and
  // both are cleared from the key-down.
  const PageKey at_sign = translate_page_key("KeyQ", '@', ctrl | alt | modifier::alt_graph);
  EXPECT_EQ(at_sign.key, (PcKey{'@', 0x10}));
  EXPECT_FALSE(at_sign.down.ctrl);
  EXPECT_FALSE(at_sign.down.alt);
  // Superscript two is 0xFD in code page 437; the scan code stays that of the key, Digit2.
  EXPECT_EQ(translate_page_key("Digit2", U'\u00b2', modifier::alt_graph).key, (PcKey{0xFD, 0x03}));
}

TEST(PageKeys, AltEnterIsForThePageAndSomeKeysStayTheBrowsers) {
  EXPECT_TRUE(translate_page_key("Enter", 0, alt).full_screen_toggle);
  // Shift held as well makes no difference, and the keypad's Enter counts like the main one.
  EXPECT_TRUE(translate_page_key("NumpadEnter", 0, alt | shift).full_screen_toggle);
  EXPECT_FALSE(translate_page_key("Enter", 0, ctrl).full_screen_toggle);
  for (std::string_view code : {"F5", "F11", "F12"}) {
    EXPECT_TRUE(translate_page_key(code, 0, 0).browser_keeps) << code;
  }
  // Pressed with Ctrl, where browsers have shortcuts of their own such as Ctrl+W, these still go
  // to the program.
  for (std::string_view code : {"Backspace", "Tab", "KeyW", "ArrowUp", "Space", "F1"}) {
    EXPECT_FALSE(translate_page_key(code, 0, ctrl).browser_keeps) << code;
  }
}

TEST(PageKeys, EveryCodeNamesAKeyOfTheTableOrTheWatch) {
  // Each named key has a row or is one of the watch's keys; nothing falls between.
  for (std::string_view code :
       {"KeyZ",         "Digit0",         "Minus",         "Equal",     "BracketLeft",
        "BracketRight", "Backslash",      "IntlBackslash", "Semicolon", "Quote",
        "Backquote",    "Comma",          "Period",        "Slash",     "PageUp",
        "PageDown",     "ArrowUp",        "ArrowDown",     "Numpad0",   "NumpadDecimal",
        "NumpadDivide", "NumpadMultiply", "NumpadSubtract"}) {
    // Two steps can fail apart: the code may be unknown, or known but without a row in the table.
    const KeyId key = key_from_code(code);
    EXPECT_NE(key, KeyId::none) << code;
    EXPECT_NE(find_key_row(key), nullptr) << code;
  }
  // An empty code is no key, and codes are matched with their case: "KeyA" is a key, "keya" is
  // not.
  EXPECT_EQ(key_from_code(""), KeyId::none);
  EXPECT_EQ(key_from_code("keya"), KeyId::none);
}

}  // namespace
}  // namespace platform::web
