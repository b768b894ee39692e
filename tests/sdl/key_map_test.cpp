/*
 * Checks translate_key_down, which turns an SDL scancode, keycode and modifier mask into a
 * KeyTranslation. The tests look at its separate answers: a finished key in `key`, the promise in
 * `text_follows` that the character will come as text, with `text_scan` to go with it, and in
 * `down` the kind of key and its modifiers. The larger tables run through expect_cases, which
 * looks only at `key` and `text_follows`; the other tests call the function themselves. No test
 * keeps state, so their order does not matter.
 */
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::sdl {
namespace {

// One row of a table. `key` is compared as an optional, so std::nullopt demands that no key is
// given at all, which differs from ext(), a key whose character is 0.
struct Case {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode symbol;
  uint16_t modifiers;
  std::optional<PcKey> key;
  bool text_follows;
};

// Each held modifier stands for its left key only; rows that need the right one use KMOD_RCTRL or
// KMOD_RALT directly, which shows that either side counts. KMOD_NUM is the state of the lock, not
// a key held down.
constexpr uint16_t none = KMOD_NONE;
constexpr uint16_t ctrl = KMOD_LCTRL;
constexpr uint16_t alt = KMOD_LALT;
constexpr uint16_t shift = KMOD_LSHIFT;
constexpr uint16_t num = KMOD_NUM;

// A key without a character: the 0 leaves the scan code alone to tell which key it was, as in
// ext(0x4B) for Left.
PcKey ext(uint8_t scan) {
  return PcKey{0, scan};
}

// Uses EXPECT and not ASSERT, so one wrong row does not hide those after it; the trace names the
// row that failed.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyTranslation action = translate_key_down(c.scancode, c.symbol, c.modifiers);
    EXPECT_EQ(action.key, c.key);
    EXPECT_EQ(action.text_follows, c.text_follows);
  }
}

TEST(KeyMap, PrintableKeysTypeThroughTextWithTheirScanCode) {
  // Shift does not make a key here: the upper-case D is left to the text that follows, and only
  // the scan code of the physical key, 0x20, is handed on.
  const KeyTranslation letter = translate_key_down(SDL_SCANCODE_D, SDLK_d, shift);
  EXPECT_TRUE(letter.text_follows);
  EXPECT_FALSE(letter.key);
  EXPECT_EQ(letter.text_scan, 0x20);
  EXPECT_EQ(translate_key_down(SDL_SCANCODE_SPACE, SDLK_SPACE, none).text_scan, 0x39);
  // A key the table does not know types what the layout gives.
  const KeyTranslation other = translate_key_down(SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN, none);
  // An unknown key still announces text, with 0 as its scan code, so characters on keys outside
  // the table are not lost.
  EXPECT_TRUE(other.text_follows);
  EXPECT_EQ(other.text_scan, 0);
}

// Ctrl with a letter gives its place in the alphabet, A = 1 to Z = 26, and the scan code goes with
// the letter too: SDLK_a on the physical Q key gives 0x1E, not 0x10. Alt wins when both are held.
// Alt with the top row counts on from 0x78 for 1 to 0x81 for 0, 0x82 for - and 0x83 for =. Ctrl+1
// has no key and must not fall back to text either.
TEST(KeyMap, CtrlAndAltCombinationsComeFromTheKeyDown) {
  expect_cases({
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, ctrl, PcKey{1, 0x1E}, false},
      {"Ctrl+Shift+Z", SDL_SCANCODE_Z, SDLK_z, ctrl | shift, PcKey{26, 0x2C}, false},
      {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, PcKey{3, 0x2E}, false},
      {"Ctrl+letter follows the layout", SDL_SCANCODE_Q, SDLK_a, ctrl, PcKey{1, 0x1E}, false},
      {"Ctrl+2", SDL_SCANCODE_2, SDLK_2, ctrl, ext(0x03), false},
      {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, ctrl, PcKey{30, 0x07}, false},
      {"Ctrl+-", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, PcKey{31, 0x0C}, false},
      {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl, PcKey{27, 0x1A}, false},
      {"Ctrl+backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, ctrl, PcKey{28, 0x2B}, false},
      {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, ctrl, PcKey{29, 0x1B}, false},
      {"Ctrl+1 gives nothing", SDL_SCANCODE_1, SDLK_1, ctrl, std::nullopt, false},
      {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, PcKey{10, 0x1C}, false},
      {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, ctrl, PcKey{127, 0x0E}, false},
      {"Alt+Q", SDL_SCANCODE_Q, SDLK_q, alt, ext(0x10), false},
      {"Alt+M", SDL_SCANCODE_M, SDLK_m, KMOD_RALT, ext(0x32), false},
      {"Alt before Ctrl", SDL_SCANCODE_A, SDLK_a, ctrl | alt, ext(0x1E), false},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, alt, ext(0x78), false},
      {"Alt+0", SDL_SCANCODE_0, SDLK_0, alt, ext(0x81), false},
      {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, alt, ext(0x82), false},
      {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, alt, ext(0x83), false},
      {"Alt+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, alt, ext(0x0E), false},
      {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl, PcKey{' ', 0x39}, false},
      {"Ctrl with an unknown key", SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN, ctrl, std::nullopt,
       false},
  });
}

// Modifiers choose another scan code for many of these keys, with character 0. F1 is 0x3B plain,
// 0x54 with Shift and 0x5E with Ctrl, and F10 lies 9 above F1, so 0x44. F11 and F12 have a range
// of their own from 0x85. Shift leaves the arrows as they are, but turns Tab from character 9 into
// 0 with the same scan code.
TEST(KeyMap, EditingAndFunctionKeys) {
  expect_cases({
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, none, PcKey{13, 0x1C}, false},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, none, PcKey{8, 0x0E}, false},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, none, PcKey{9, 0x0F}, false},
      {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, shift, ext(0x0F), false},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, none, PcKey{27, 0x01}, false},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, none, ext(0x4B), false},
      {"Shift+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, shift, ext(0x4D), false},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, none, ext(0x48), false},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, none, ext(0x50), false},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, none, ext(0x47), false},
      {"End", SDL_SCANCODE_END, SDLK_END, none, ext(0x4F), false},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, none, ext(0x49), false},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, none, ext(0x51), false},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, none, ext(0x52), false},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, none, ext(0x53), false},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, ext(0x73), false},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl, ext(0x74), false},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, ctrl, ext(0x75), false},
      {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, ctrl, ext(0x77), false},
      {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, ctrl, ext(0x84), false},
      {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, ctrl, ext(0x76), false},
      {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, ctrl, ext(0x8D), false},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, none, ext(0x3B), false},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, none, ext(0x44), false},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, shift, ext(0x54), false},
      {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, ctrl, ext(0x5E), false},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, alt, ext(0x71), false},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, none, ext(0x85), false},
      {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, shift, ext(0x88), false},
      {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, alt, ext(0x8C), false},
      {"Print Screen alone", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, none, std::nullopt, false},
      {"Ctrl+Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, ctrl, ext(0x72), false},
  });
}

// Num Lock and Shift cancel each other: 7 types a digit when exactly one of them is on, otherwise
// it is Home, with scan code 0x47 both ways. Ctrl goes before Num Lock and gives 0x77, the same as
// Ctrl+Home.
TEST(KeyMap, KeypadFollowsNumLockAndShift) {
  expect_cases({
      {"7, Num Lock on", SDL_SCANCODE_KP_7, SDLK_KP_7, num, PcKey{'7', 0x47}, false},
      {"7, Num Lock off", SDL_SCANCODE_KP_7, SDLK_KP_7, none, ext(0x47), false},
      {"7, Num Lock on, Shift", SDL_SCANCODE_KP_7, SDLK_KP_7, num | shift, ext(0x47), false},
      {"7, Num Lock off, Shift", SDL_SCANCODE_KP_7, SDLK_KP_7, shift, PcKey{'7', 0x47}, false},
      {"centre key, Num Lock off", SDL_SCANCODE_KP_5, SDLK_KP_5, none, ext(0x4C), false},
      {"period, Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, none, ext(0x53), false},
      {"Ctrl+7, Num Lock on", SDL_SCANCODE_KP_7, SDLK_KP_7, ctrl | num, ext(0x77), false},
      {"plus ignores Num Lock", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, none, PcKey{'+', 0x4E}, false},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num, PcKey{13, 0x1C}, false},
  });
}

// `down` must be filled in for keys that type nothing as well. A modifier key reports itself as
// held, because the mask passed with its own key-down already contains it.
TEST(KeyMap, WatchSeesKindAndModifiersOfEveryKey) {
  struct KindCase {
    SDL_Scancode scancode;
    uint16_t modifiers;
    KeyDown down;
  };
  const std::vector<KindCase> cases = {
      {SDL_SCANCODE_PAUSE, none, {KeyKind::pause, false, false, false}},
      {SDL_SCANCODE_PAUSE, KMOD_RCTRL, {KeyKind::pause, true, false, false}},
      {SDL_SCANCODE_SCROLLLOCK, ctrl, {KeyKind::scroll_lock, true, false, false}},
      {SDL_SCANCODE_NUMLOCKCLEAR, ctrl, {KeyKind::num_lock, true, false, false}},
      {SDL_SCANCODE_PRINTSCREEN, ctrl, {KeyKind::print_screen, true, false, false}},
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, {KeyKind::shift, false, false, true}},
      {SDL_SCANCODE_RCTRL, KMOD_RCTRL, {KeyKind::ctrl, true, false, false}},
      {SDL_SCANCODE_RALT, KMOD_RALT, {KeyKind::alt, false, true, false}},
      {SDL_SCANCODE_CAPSLOCK, none, {KeyKind::caps_lock, false, false, false}},
      {SDL_SCANCODE_INSERT, KMOD_RSHIFT, {KeyKind::insert, false, false, true}},
      {SDL_SCANCODE_X, ctrl | alt | shift, {KeyKind::ordinary, true, true, true}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    // The keycode is left unknown on purpose: the kind has to come from the scancode alone.
    const KeyTranslation action = translate_key_down(c.scancode, SDLK_UNKNOWN, c.modifiers);
    EXPECT_EQ(action.down.kind, c.down.kind);
    EXPECT_EQ(action.down.ctrl, c.down.ctrl);
    EXPECT_EQ(action.down.alt, c.down.alt);
    EXPECT_EQ(action.down.shift, c.down.shift);
  }
}

// These keys come with an unknown keycode, just like SDL_SCANCODE_INTERNATIONAL1 above, which does
// announce text. The scancode must tell them apart, or a lock key would wait for text.
TEST(KeyMap, ModifierAndLockKeysGiveNothingToType) {
  for (SDL_Scancode key :
       {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_CAPSLOCK,
        SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_PAUSE}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    for (uint16_t modifiers : {none, ctrl}) {
      const KeyTranslation action = translate_key_down(key, SDLK_UNKNOWN, modifiers);
      EXPECT_FALSE(action.key);
      EXPECT_FALSE(action.text_follows);
    }
  }
}

}  // namespace
}  // namespace platform::sdl
