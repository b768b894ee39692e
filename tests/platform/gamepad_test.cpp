// A game controller as keys: each button's press reaches the queue as the
// keyboard's key does, the hold and Ctrl+Break reach the keyboard watch, and
// the stick presses once each way it is pushed.

#include "platform/gamepad.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

using platform::PadButton;

std::vector<platform::KeyDown> watched;

platform::KeyRoute watch(const platform::KeyDown& down) {
  watched.push_back(down);
  return platform::KeyRoute::to_queue;
}

TEST(Gamepad, EachButtonIsItsKey) {
  platform::headless::HeadlessBackend backend;
  platform::set_backend(&backend);
  platform::set_key_watch_hook(watch);
  struct Case {
    PadButton button;
    bool back_held;
    std::optional<platform::PcKey> queued;
    platform::KeyKind kind;
    bool ctrl;
  };
  const Case cases[] = {
      {PadButton::up, false, platform::PcKey{'U', 0x16}, platform::KeyKind::ordinary, false},
      {PadButton::down, false, platform::PcKey{'D', 0x20}, platform::KeyKind::ordinary, false},
      {PadButton::a, false, platform::PcKey{13, 0x1C}, platform::KeyKind::ordinary, false},
      {PadButton::b, false, platform::PcKey{8, 0x0E}, platform::KeyKind::ordinary, false},
      {PadButton::a, true, platform::PcKey{13, 0x1C}, platform::KeyKind::ordinary, false},
      {PadButton::start, false, std::nullopt, platform::KeyKind::pause, false},  // the hold
      {PadButton::start, true, std::nullopt, platform::KeyKind::pause, true},    // Ctrl+Break
  };
  for (const Case& c : cases) {
    watched.clear();
    platform::deliver_pad_press(c.button, c.back_held);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].kind, c.kind);
    EXPECT_EQ(watched[0].ctrl, c.ctrl);
    EXPECT_EQ(platform::key_queue().pop(), c.queued);
    EXPECT_TRUE(platform::key_queue().empty());
  }
  // Back alone gives nothing, not even a key-down.
  watched.clear();
  platform::deliver_pad_press(PadButton::back, false);
  EXPECT_TRUE(watched.empty());
  EXPECT_TRUE(platform::key_queue().empty());
  platform::set_key_watch_hook(nullptr);
  platform::set_backend(nullptr);
}

TEST(Gamepad, TheStickPressesOnceEachWayItIsPushed) {
  struct Case {
    std::vector<int> positions;
    std::vector<PadButton> pressed;
  };
  const Case cases[] = {
      {{0, -8000, -16000, 16000}, {}},                            // never past half way
      {{-16384, -32768, -20000, -9000}, {PadButton::up}},         // held up: one press
      {{-20000, -8000, -20000}, {PadButton::up, PadButton::up}},  // back near the middle between
      {{32767, 8192, 20000, 8191, 30000}, {PadButton::down, PadButton::down}},
      {{-30000, 30000, 0, 30000}, {PadButton::up, PadButton::down}},  // straight across: let go
  };
  for (const Case& c : cases) {
    platform::PadStick stick;
    std::vector<PadButton> pressed;
    for (const int y : c.positions)
      if (const std::optional<PadButton> moved = platform::stick_moved(stick, y))
        pressed.push_back(*moved);
    EXPECT_EQ(pressed, c.pressed) << c.positions.size();
  }
}

}  // namespace
