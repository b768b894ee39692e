/*
 * Checks how a Windows key message, given as virtual key, scan code, extended flag, modifiers and
 * typed character, becomes a PC key or a sign that the text comes separately. Further tests cover
 * the keys the keyboard watch looks for, the full-screen toggle, and the joining of UTF-16 units
 * into code points. Only the joining keeps state from one call to the next, in a variable the
 * caller owns.
 */
#include "platform/win32/win_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::win32 {
namespace {

constexpr int none = 0;
constexpr int shift = modifier::shift;
constexpr int ctrl = modifier::ctrl;
constexpr int alt = modifier::alt;
constexpr int num = modifier::num_lock;
constexpr int right_alt = modifier::right_alt;

// A key without a character has character 0 and is known by its scan code alone.
PcKey ext(uint8_t scan) {
  return PcKey{0, scan};
}

struct Case {
  const char* name;
  int virtual_key;
  int scan;
  bool extended;
  int modifiers;
  char32_t typed;
  std::optional<PcKey> key;
  // True when the character arrives in a later WM_CHAR. The key is then empty, so that the press
  // is not counted twice.
  bool text_follows;
};

// Neither the scan code nor the virtual key is enough alone. Scan 0x47 without the extended flag
// is Home or '7' depending on the virtual key, while Ctrl with virtual key 'Q' at scan 0x1E gives
// character 0x11 and scan 0x10, following the letter and not the key's place. Right Alt counts as
// AltGr only when a character was typed; otherwise it gives the plain Alt key.
TEST(WinKeys, KeysGiveWhatThePcKeyboardGives) {
  const std::vector<Case> cases = {
      {"a letter types through WM_CHAR", 'D', 0x20, false, shift, 'D', std::nullopt, true},
      {"Ctrl+D is character 4", 'D', 0x20, false, ctrl, 0, PcKey{4, 0x20}, false},
      {"Alt+D is scan 0x20", 'D', 0x20, false, alt, 0, ext(0x20), false},
      {"Ctrl follows the layout's letter", 'Q', 0x1E, false, ctrl, 0, PcKey{0x11, 0x10}, false},
      {"Enter", 0x0D, 0x1C, false, none, 13, PcKey{13, 0x1C}, false},
      {"Ctrl+Enter is a line feed", 0x0D, 0x1C, false, ctrl, 10, PcKey{10, 0x1C}, false},
      {"keypad Enter", 0x0D, 0x1C, true, none, 13, PcKey{13, 0x1C}, false},
      {"Backspace", 0x08, 0x0E, false, none, 8, PcKey{8, 0x0E}, false},
      {"grey Home", 0x24, 0x47, true, none, 0, ext(0x47), false},
      {"keypad 7, Num Lock off, is Home", 0x24, 0x47, false, none, 0, ext(0x47), false},
      {"keypad 7, Num Lock on, is 7", 0x67, 0x47, false, num, '7', PcKey{'7', 0x47}, false},
      {"grey Delete", 0x2E, 0x53, true, none, 0, ext(0x53), false},
      {"Ctrl+Right", 0x27, 0x4D, true, ctrl, 0, ext(0x74), false},
      {"F1", 0x70, 0x3B, false, none, 0, ext(0x3B), false},
      {"Shift+F12", 0x7B, 0x58, false, shift, 0, ext(0x88), false},
      {"Shift alone gives nothing", 0x10, 0x2A, false, shift, 0, std::nullopt, false},
      {"AltGr+Q types the layout's @", 'Q', 0x10, false, ctrl | alt | right_alt, '@', std::nullopt,
       true},
      {"right Alt without a character is Alt", 'Q', 0x10, false, alt | right_alt, 0, ext(0x10),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WinKey key = translate_win_key(c.virtual_key, c.scan, c.extended, c.modifiers, c.typed);
    EXPECT_EQ(key.key, c.key);
    EXPECT_EQ(key.text_follows, c.text_follows);
  }
}

TEST(WinKeys, TheBreakAndHoldKeysAsTheKeyboardWatchSeesThem) {
  struct Watched {
    const char* name;
    int virtual_key;
    int scan;
    bool extended;
    int modifiers;
    KeyKind kind;
    // Tells the two uses of KeyKind::pause apart: with Ctrl it is the break, without it the hold.
    bool ctrl;
  };
  // Pause and Num Lock share scan 0x45, and Ctrl+Num Lock even arrives under Pause's virtual key,
  // so the extended flag has to decide between them.
  const Watched cases[] = {
      {"Ctrl+Pause comes as VK_CANCEL: Ctrl+Break", virtual_key::cancel, 0x46, true, ctrl,
       KeyKind::pause, true},
      {"Ctrl+Scroll Lock comes as VK_CANCEL too", virtual_key::cancel, 0x46, false, ctrl,
       KeyKind::pause, true},
      {"Pause alone holds", virtual_key::pause, 0x45, false, none, KeyKind::pause, false},
      {"Ctrl+Num Lock comes as VK_PAUSE: the hold", virtual_key::pause, 0x45, true, ctrl,
       KeyKind::num_lock, true},
      {"Num Lock alone", 0x90, 0x45, true, none, KeyKind::num_lock, false},
      {"Ctrl", 0x11, 0x1D, false, ctrl, KeyKind::ctrl, true},
  };
  for (const Watched& c : cases) {
    SCOPED_TRACE(c.name);
    const WinKey key = translate_win_key(c.virtual_key, c.scan, c.extended, c.modifiers, 0);
    EXPECT_EQ(key.down.kind, c.kind);
    EXPECT_EQ(key.down.ctrl, c.ctrl);
    // These presses are seen only through down and give no PC key.
    EXPECT_FALSE(key.key);
  }
}

TEST(WinKeys, AltEnterTogglesFullScreenAndNeverReachesTheGame) {
  EXPECT_TRUE(translate_win_key(0x0D, 0x1C, false, alt, 0).full_screen_toggle);
  // The extended flag marks the keypad's Enter, which toggles as well.
  EXPECT_TRUE(translate_win_key(0x0D, 0x1C, true, alt, 0).full_screen_toggle);
  EXPECT_FALSE(translate_win_key(0x0D, 0x1C, false, ctrl, 0).full_screen_toggle);
}

TEST(WinKeys, Utf16UnitsJoinIntoCodePoints) {
  // Carries a high surrogate from one call to the next, so the order of the calls below matters.
  char16_t pending = 0;
  EXPECT_EQ(join_utf16(u'é', pending), U'é');
  EXPECT_EQ(join_utf16(0xD83D, pending), std::nullopt);
  // The pair joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Joining also empties pending,
  // which is why the same low surrogate gives nothing on the next call.
  EXPECT_EQ(join_utf16(0xDE00, pending), U'\U0001F600');
  EXPECT_EQ(join_utf16(0xDE00, pending), std::nullopt) << "a lone low surrogate is dropped";
  EXPECT_EQ(join_utf16(0xD83D, pending), std::nullopt);
  EXPECT_EQ(join_utf16(u'a', pending), U'a') << "a lone high surrogate is forgotten";
  EXPECT_EQ(pending, 0);
}

}  // namespace
}  // namespace platform::win32
