/*
 * Checks how keys noted by the installed watch take effect later, at line_checkpoint: a break ends
 * the program there, and a hold waits there until a key ends it. The headless backend delivers
 * keys at once or at a chosen tick, so those meant to arrive during a hold are scheduled before
 * the checkpoint is called. headless::run tells the outcomes apart: 0 when the program ended
 * inside the body, -1 when the body simply returned.
 */
#include "services/lifecycle/key_watch.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "services/lifecycle/lifecycle.h"
#include "tests/support/fresh_run.h"

namespace {

using platform::KeyDown;
using platform::KeyKind;
using platform::PcKey;
using platform::headless::HeadlessBackend;

// The three flags after the kind are Ctrl, Alt and Shift, in that order.
constexpr KeyDown ctrl_break{KeyKind::pause, true, false, false};
constexpr KeyDown ctrl_num_lock{KeyKind::num_lock, true, false, false};
constexpr KeyDown pause_key{KeyKind::pause, false, false, false};
constexpr KeyDown shift{KeyKind::shift, false, false, true};
constexpr KeyDown letter{};

// Standard input is the console and standard output is not, so a break writes "*Break*" to
// stdout_text and ends without waiting for a key.
HeadlessBackend& watched_run() {
  HeadlessBackend& backend = test_support::fresh_run();
  backend.set_console(true, false);
  lifecycle::install_key_watch();
  return backend;
}

TEST(KeyWatch, CtrlBreakStopsAtTheNextCheckpoint) {
  // Ctrl+Scroll Lock is a second way to ask for a break. In both cases nothing is queued or
  // written until the checkpoint runs.
  for (const KeyDown key : {ctrl_break, KeyDown{KeyKind::scroll_lock, true, false, false}}) {
    HeadlessBackend& backend = watched_run();
    backend.type(PcKey{0, 0}, key);
    EXPECT_TRUE(platform::key_queue().empty());
    EXPECT_EQ(backend.stdout_text(), "");
    EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), 0);
    EXPECT_EQ(backend.stdout_text(), "*Break*");
  }
}

TEST(KeyWatch, AltWithTheBreakKeyIsNoBreak) {
  HeadlessBackend& backend = watched_run();
  backend.press(KeyDown{KeyKind::pause, true, true, false});
  EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), -1);
}

TEST(KeyWatch, HoldLastsUntilANonModifierKeyWhichIsSwallowed) {
  for (const KeyDown hold : {ctrl_num_lock, pause_key}) {
    HeadlessBackend& backend = watched_run();
    backend.press(hold);
    // Shift, Caps Lock and Insert at ticks 5 to 7 leave the hold in place. 'a' at tick 30 ends it
    // and is dropped; 'b' comes one tick later and is queued as usual.
    backend.press_at(5, shift);
    backend.press_at(6, KeyDown{KeyKind::caps_lock});
    backend.press_at(7, KeyDown{KeyKind::insert});
    backend.type_at(30, PcKey{'a', 0}, letter);
    backend.type_at(31, PcKey{'b', 0}, letter);
    lifecycle::line_checkpoint();
    EXPECT_EQ(backend.ticks(), 30u);
    EXPECT_TRUE(platform::key_queue().empty());
    backend.advance_ticks(1);
    EXPECT_EQ(platform::key_queue().pop()->character, 'b');
  }
}

// Pause stands for Ctrl+Num Lock: while held, Ctrl goes on to the system and
// Num Lock is taken without effect, so only the next other key ends the hold.
TEST(KeyWatch, PauseWhileHeldDoesNotEndTheHold) {
  for (const KeyDown hold : {ctrl_num_lock, pause_key}) {
    HeadlessBackend& backend = watched_run();
    backend.press(hold);
    backend.press_at(5, pause_key);
    backend.press_at(6, ctrl_num_lock);
    backend.press_at(7, KeyDown{KeyKind::ctrl, true, false, false});
    backend.type_at(20, PcKey{'a', 0}, letter);
    EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), -1);
    EXPECT_EQ(backend.ticks(), 20u);
    EXPECT_TRUE(platform::key_queue().empty());
    EXPECT_FALSE(lifecycle::key_watch().held.load());
  }
}

TEST(KeyWatch, CtrlBreakWhileHeldOnlyEndsTheHold) {
  HeadlessBackend& backend = watched_run();
  backend.press(ctrl_num_lock);
  // The break is used up by ending the hold at tick 12. If it also set break_requested, this
  // checkpoint or the next would stop the program.
  backend.press_at(12, ctrl_break);
  EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), -1);
  EXPECT_EQ(backend.ticks(), 12u);
  EXPECT_FALSE(lifecycle::key_watch().break_requested.load());
}

TEST(KeyWatch, CtrlPrintScreenTogglesTheEchoAndReachesTheQueue) {
  HeadlessBackend& backend = watched_run();
  const KeyDown ctrl_print_screen{KeyKind::print_screen, true, false, false};
  // type delivers a key for the queue along with the key-down, while press sends the key-down
  // alone. The echo flips on each key-down, so the second one turns it off again.
  backend.type(PcKey{0, platform::scan::ctrl_print_screen}, ctrl_print_screen);
  EXPECT_TRUE(lifecycle::key_watch().printer_echo.load());
  EXPECT_EQ(platform::key_queue().size(), 1);
  backend.press(ctrl_print_screen);
  EXPECT_FALSE(lifecycle::key_watch().printer_echo.load());
}

TEST(KeyWatch, BeforeTheWatchIsInstalledNothingIsNoted) {
  HeadlessBackend& backend = test_support::fresh_run();
  backend.press(ctrl_break);
  lifecycle::install_key_watch();
  EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), -1);
}

TEST(KeyWatch, AnEndRequestEndsAtTheCheckpointWithoutAKeyWait) {
  HeadlessBackend& backend = test_support::fresh_run();
  lifecycle::install_key_watch();
  platform::request_quit();
  EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), 0);
  EXPECT_EQ(backend.stdout_text(), "");
}

TEST(KeyWatch, AnEndRequestEndsAHold) {
  HeadlessBackend& backend = watched_run();
  backend.press(ctrl_num_lock);
  // The observer runs once the checkpoint is already waiting, so the request arrives in the middle
  // of the hold and not before it.
  backend.set_wait_observer([] { platform::request_quit(); });
  EXPECT_EQ(platform::headless::run([] { lifecycle::line_checkpoint(); }), 0);
}

}  // namespace
