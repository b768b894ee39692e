// The step every backend takes from a physical key to the PC's key: the
// table's column for the modifiers held, the layout's letter with Ctrl or Alt,
// and word that a typing key's character comes apart.

#include "platform/key_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

KeyDown down_of(KeyId key, bool ctrl = false, bool alt = false, bool shift = false) {
  return KeyDown{key_kind(key), ctrl, alt, shift};
}

TEST(TableKey, EachStateOfAKeyGivesItsColumnOrItsTypedText) {
  constexpr bool ctrl = true;
  constexpr bool alt = true;
  constexpr bool shift = true;
  struct Case {
    const char* name;
    KeyId key;
    KeyId layout_letter;
    KeyDown down;
    bool num_lock;
    std::optional<PcKey> key_given;
    bool text_follows;
    uint8_t text_scan;
  };
  const Case cases[] = {
      // Without Ctrl and Alt a typing key's character is the layout's, with
      // the key's own scan code.
      {"A", KeyId::a, KeyId::a, down_of(KeyId::a), false, std::nullopt, true, 0x1E},
      {"Shift+1", KeyId::digit_1, KeyId::none, down_of(KeyId::digit_1, !ctrl, !alt, shift), false,
       std::nullopt, true, 0x02},
      {"the US Q key typing AZERTY's A", KeyId::q, KeyId::a, down_of(KeyId::q), false, std::nullopt,
       true, 0x10},
      // The other keys come from the table's columns.
      {"Enter", KeyId::enter, KeyId::none, down_of(KeyId::enter), false, PcKey{13, 0x1C}, false, 0},
      {"Shift+Tab", KeyId::tab, KeyId::none, down_of(KeyId::tab, !ctrl, !alt, shift), false,
       PcKey{0, 0x0F}, false, 0},
      {"F1", KeyId::f1, KeyId::none, down_of(KeyId::f1), false, PcKey{0, 0x3B}, false, 0},
      {"Ctrl+Right", KeyId::right, KeyId::none, down_of(KeyId::right, ctrl), false, PcKey{0, 0x74},
       false, 0},
      // With Ctrl or Alt a letter key means the layout's letter.
      {"Ctrl+C", KeyId::c, KeyId::c, down_of(KeyId::c, ctrl), false, PcKey{3, 0x2E}, false, 0},
      {"Ctrl on the US Q key with AZERTY's A", KeyId::q, KeyId::a, down_of(KeyId::q, ctrl), false,
       PcKey{1, 0x1E}, false, 0},
      {"Alt before Ctrl", KeyId::x, KeyId::x, down_of(KeyId::x, ctrl, alt), false, PcKey{0, 0x2D},
       false, 0},
      {"Alt+1", KeyId::digit_1, KeyId::none, down_of(KeyId::digit_1, !ctrl, alt), false,
       PcKey{0, 0x78}, false, 0},
      {"Ctrl+2", KeyId::digit_2, KeyId::none, down_of(KeyId::digit_2, ctrl), false, PcKey{0, 0x03},
       false, 0},
      {"Ctrl+1 gives nothing", KeyId::digit_1, KeyId::none, down_of(KeyId::digit_1, ctrl), false,
       std::nullopt, false, 0},
      // The keypad's digits follow Num Lock, and Shift turns them over.
      {"keypad 4", KeyId::keypad_4, KeyId::none, down_of(KeyId::keypad_4), false, PcKey{0, 0x4B},
       false, 0},
      {"keypad 4 with Num Lock", KeyId::keypad_4, KeyId::none, down_of(KeyId::keypad_4), true,
       PcKey{'4', 0x4B}, false, 0},
      {"Shift+keypad 4 with Num Lock", KeyId::keypad_4, KeyId::none,
       down_of(KeyId::keypad_4, !ctrl, !alt, shift), true, PcKey{0, 0x4B}, false, 0},
      // Print Screen alone gives the queue nothing; with Ctrl it does.
      {"Print Screen", KeyId::print_screen, KeyId::none, down_of(KeyId::print_screen), false,
       std::nullopt, false, 0},
      {"Ctrl+Print Screen", KeyId::print_screen, KeyId::none, down_of(KeyId::print_screen, ctrl),
       false, PcKey{0, 0x72}, false, 0},
      // A key the table lacks types what the layout gives, without a scan
      // code; with Ctrl or Alt it gives nothing.
      {"another layout's key", KeyId::none, KeyId::none, down_of(KeyId::none), false, std::nullopt,
       true, 0},
      {"Ctrl with another layout's key", KeyId::none, KeyId::none, down_of(KeyId::none, ctrl),
       false, std::nullopt, false, 0},
      {"Ctrl with another layout's letter key", KeyId::none, KeyId::b, down_of(KeyId::none, ctrl),
       false, PcKey{2, 0x30}, false, 0},
      // The modifiers, the lock keys and Pause are the keyboard watch's alone.
      {"Shift", KeyId::shift, KeyId::none, down_of(KeyId::shift, !ctrl, !alt, shift), false,
       std::nullopt, false, 0},
      {"Caps Lock", KeyId::caps_lock, KeyId::none, down_of(KeyId::caps_lock), false, std::nullopt,
       false, 0},
      {"Ctrl+Pause", KeyId::pause, KeyId::none, down_of(KeyId::pause, ctrl), false, std::nullopt,
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableKey table = table_key(c.key, c.layout_letter, c.down, c.num_lock);
    EXPECT_EQ(table.key, c.key_given);
    EXPECT_EQ(table.text_follows, c.text_follows);
    EXPECT_EQ(table.text_scan, c.text_scan);
  }
}

}  // namespace
}  // namespace platform
