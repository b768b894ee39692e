/*
 * Ends the program in its different ways inside a headless run and checks the exit status, the
 * text on standard output and what the screen showed. Errors end with status 1, a break or a
 * normal end with 0. A test sets up the backend, the line labels and the code site before it
 * raises the stop, since the report is built from them. Screen rows are read by a wait observer
 * while the key wait is on, because the end of the program puts the start-up screen back and the
 * rows are gone by the time the run returns.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/platform.h"
#include "services/lifecycle/key_watch.h"
#include "services/lifecycle/lifecycle.h"
#include "services/lifecycle/line_labels.h"
#include "services/screen/screen.h"
#include "services/stops/stops.h"
#include "tests/support/fresh_run.h"

namespace {

using platform::headless::HeadlessBackend;
using stops::ErrorCode;

// A game's table of labelled lines: line 20 from 0x30, 1 from 0x118, 5, 10, 15.
constexpr lifecycle::LineLabel game_labels[] = {
    {0x0030, 20}, {0x0118, 1}, {0x0258, 5}, {0x026C, 10}, {0x027D, 15}};

// A game that is never reached: the start fails before it.
void unreachable_game() {
  // Records a failure without stopping, so the test fails even if the run still ends with the
  // expected status and text.
  ADD_FAILURE() << "the game ran";
}
void no_variables() {}

std::string trimmed_row(int row) {
  // Drops the blanks that pad the row, so rows compare with plain strings and a blank row gives an
  // empty one.
  std::string text = test_support::row_text(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A run whose standard output is a file: reports land in stdout_text only.
HeadlessBackend& redirected_run() {
  HeadlessBackend& backend = test_support::fresh_run();
  backend.set_console(true, false);
  lifecycle::set_line_labels(game_labels);
  return backend;
}

TEST(Reports, NumberedErrorNamesLineModuleAndAddress) {
  HeadlessBackend& backend = redirected_run();
  lifecycle::set_code_site(0x003E);
  EXPECT_EQ(
      platform::headless::run([] { stops::raise_fatal_error(ErrorCode::illegal_function_call); }),
      1);
  EXPECT_EQ(backend.stdout_text(),
            "\nIllegal function call in line 20 of module MIND-N~2 at address 0F3A:003E\n");
}

TEST(Reports, EachClassHasItsForm) {
  struct Case {
    ErrorCode code;
    const char* report;
  };
  const Case cases[] = {
      {ErrorCode::overflow, "\nOverflow in line 1 of module MIND-N~2 at address 0F3A:0200\n"},
      {ErrorCode::input_past_end_of_file,
       "\nInput past end of file in line 1 of module MIND-N~2 at address 0F3A:0200\n"},
      {static_cast<ErrorCode>(99),
       "\nUnprintable error in line 1 of module MIND-N~2 at address 0F3A:0200\n"},
      {ErrorCode::string_space_corrupt,
       "\nString space corrupt in line 1 of module MIND-N~2 at address 0F3A:0200\n"},
      {ErrorCode::runtime_initialization, "\nError during run-time initialization\n"},
      {ErrorCode::requires_dos_2_10, "\nRequires DOS 2.10 or later\n"},
  };
  for (const Case& c : cases) {
    // Each case compares the whole of standard output, so it needs a backend that holds no earlier
    // report.
    HeadlessBackend& backend = redirected_run();
    lifecycle::set_code_site(0x0200);
    EXPECT_EQ(platform::headless::run([&] { stops::raise_fatal_error(c.code); }), 1);
    EXPECT_EQ(backend.stdout_text(), c.report);
  }
}

TEST(Reports, LineNumberIsTheLastLabelBeforeTheSite) {
  static constexpr std::array<lifecycle::LineLabel, 4> labels{
      {{0x10, 20}, {0x20, 1}, {0x20, 7}, {0x30, 5}}};
  lifecycle::set_line_labels(labels);
  struct Case {
    uint16_t site;
    uint16_t line;
  };
  // A label counts only for sites after it, not at it: 0x10 still gives 0, meaning no label
  // before, and 0x11 gives 20. Past the last label its line holds to the end of the range.
  for (const Case c : {Case{0x05, 0}, Case{0x10, 0}, Case{0x11, 20}, Case{0x20, 20}, Case{0x21, 7},
                       Case{0x30, 7}, Case{0xFFFF, 5}}) {
    EXPECT_EQ(lifecycle::line_number_at(c.site), c.line) << c.site;
  }
}

TEST(Reports, OnTheConsoleTheReportIsOnTheScreenAndWaitsForAKey) {
  HeadlessBackend& backend = test_support::fresh_run();
  lifecycle::set_line_labels(game_labels);
  screen::set_screen_mode(12);
  screen::locate_cursor(5, 10);
  screen::print_text("abc");
  std::string report_row, blank_row, wait_row;
  // The text before the stop is on row 5, and the report opens with a line end, so it lands on row
  // 6.
  backend.set_wait_observer([&] {
    report_row = trimmed_row(6);
    blank_row = trimmed_row(7);
    wait_row = trimmed_row(8);
  });
  backend.type_at(40, platform::PcKey{'z', 0});
  lifecycle::set_code_site(0x0200);
  EXPECT_EQ(
      platform::headless::run([] { stops::raise_fatal_error(ErrorCode::illegal_function_call); }),
      1);
  EXPECT_EQ(report_row, "Illegal function call in line 1 of module MIND-N~2 at address 0F3A:0200");
  // The report ends its line and the key wait starts with a line end of its own.
  EXPECT_EQ(blank_row, "");
  EXPECT_EQ(wait_row, "Hit any key to return to system");
  EXPECT_EQ(backend.ticks(), 40u);
  // The end puts the start-up text screen back.
  EXPECT_EQ(screen::state().mode, 0);
  EXPECT_EQ(platform::framebuffer().width(), 0);
}

TEST(Reports, NoKeyWaitUnlessBothStandardInputAndOutputAreTheConsole) {
  // The three pairings other than console on both sides.
  for (const auto& [stdin_console, stdout_console] :
       {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
    HeadlessBackend& backend = test_support::fresh_run();
    backend.set_console(stdin_console, stdout_console);
    // No key ever comes: a key wait would stall the headless run.
    EXPECT_EQ(platform::headless::run([] { stops::stop_on_break(); }), 0);
    EXPECT_EQ(backend.stdout_text().find("Hit any key"), std::string::npos);
  }
}

// The backend keeps its console here, so it is the kind of error that rules out the key wait; with
// no key scheduled, a wait would stall the run.
TEST(Reports, SystemFailuresNeverWaitForAKey) {
  HeadlessBackend& backend = test_support::fresh_run();
  EXPECT_EQ(
      platform::headless::run([] { stops::raise_fatal_error(ErrorCode::runtime_initialization); }),
      1);
  EXPECT_EQ(backend.stdout_text(), "\nError during run-time initialization\n");
}

TEST(Reports, BreakIsWrittenAtTheCursorThenTheKeyWait) {
  HeadlessBackend& backend = test_support::fresh_run();
  screen::set_screen_mode(12);
  screen::locate_cursor(13, 1);
  screen::print_text("Currently more: UP  ");
  // A key left over from before the stop must not end the wait, so the queue has to be empty by
  // the time the wait is on.
  platform::key_queue().push(platform::PcKey{'p', 0});
  std::string status_row, wait_row;
  bool queue_empty = false;
  backend.set_wait_observer([&] {
    status_row = trimmed_row(13);
    wait_row = trimmed_row(14);
    queue_empty = platform::key_queue().empty();
  });
  backend.type_at(3, platform::PcKey{' ', 0});
  EXPECT_EQ(platform::headless::run([] { stops::stop_on_break(); }), 0);
  // Unlike an error report, the break text has no line end in front and follows straight on from
  // the text at the cursor.
  EXPECT_EQ(status_row, "Currently more: UP  *Break*");
  EXPECT_EQ(wait_row, "Hit any key to return to system");
  EXPECT_TRUE(queue_empty);
  EXPECT_EQ(backend.stdout_text(), "*Break*\nHit any key to return to system\n");
}

// The key wait's first moments let the keys of the stop go: a key that comes
// then (tick 1, 55 ms in) is thrown away, and the wait goes on for the next.
TEST(Reports, AKeyInTheKeyWaitsFirstMomentsIsThrownAway) {
  HeadlessBackend& backend = test_support::fresh_run();
  screen::set_screen_mode(12);
  backend.type_at(1, platform::PcKey{'x', 0});
  // Tick 6 is late enough to count. The key is also taken from the queue, so nothing is left
  // behind.
  backend.type_at(6, platform::PcKey{' ', 0});
  EXPECT_EQ(platform::headless::run([] { stops::stop_on_break(); }), 0);
  EXPECT_EQ(backend.ticks(), 6u);
  EXPECT_TRUE(platform::key_queue().empty());
}

// The watch takes Ctrl+Break (and Ctrl+C in the terminal) from the key wait as
// from any reading of keys; a second one there ends the wait.
TEST(Reports, ASecondBreakEndsTheKeyWait) {
  HeadlessBackend& backend = test_support::fresh_run();
  lifecycle::install_key_watch();
  screen::set_screen_mode(12);
  const platform::KeyDown ctrl_break{platform::KeyKind::pause, true, false, false};
  backend.press_at(5, ctrl_break);
  backend.press_at(9, ctrl_break);
  // A fallback: if the second break did not end the wait, this key would, and the tick check would
  // show 30 instead of 9.
  backend.type_at(30, platform::PcKey{' ', 0});
  EXPECT_EQ(platform::headless::run([] { stops::stop_on_break(); }), 0);
  EXPECT_EQ(backend.ticks(), 9u);
  EXPECT_EQ(backend.stdout_text(), "*Break*\nHit any key to return to system\n");
}

TEST(Reports, NormalEndWritesNothingAndRestoresTheStartupScreen) {
  HeadlessBackend& backend = test_support::fresh_run();
  screen::set_screen_mode(12);
  // No key is scheduled, so this also shows that a normal end does not wait for one.
  EXPECT_EQ(platform::headless::run([] { lifecycle::end_program(); }), 0);
  EXPECT_EQ(backend.stdout_text(), "");
  EXPECT_EQ(screen::state().mode, 0);
}

TEST(Reports, NoDisplayAtStartIsARuntimeInitializationFailure) {
  HeadlessBackend& backend = platform::headless::install();
  // The display has to be gone before program_start runs, so that the start fails before it
  // reaches the game.
  backend.remove_display();
  EXPECT_EQ(platform::headless::run([] {
              lifecycle::program_start({unreachable_game, no_variables, game_labels});
            }),
            1);
  EXPECT_EQ(backend.stdout_text(), "\nError during run-time initialization\n");
}

}  // namespace
