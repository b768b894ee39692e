// input_line as the game uses it: the prompt, the typed or piped line, the
// answer, "Redo from start", and the stops.

#include "services/input/input_line.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "services/input/text_helpers.h"
#include "services/lifecycle/key_watch.h"
#include "services/screen/screen.h"
#include "tests/input/editor_script.h"
#include "tests/support/fresh_run.h"

namespace {

using namespace input_test;

// Written without its question mark, because input_line adds one and a blank unless
// no_question_mark is passed; rows are compared with this text plus "? " and the answer.
constexpr std::string_view replay = "Would you like to (P)lay again, or (Q)uit";

std::string shown_row(int row) {
  std::string text = test_support::row_text(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text goes
  // and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Rows count from 1. For cases where the length of the line decides on which row a message lands,
// so that no fixed row can be asserted.
bool screen_has_row(std::string_view text) {
  for (int row = 1; row <= screen::state().rows; ++row)
    if (shown_row(row) == text) return true;
  return false;
}

// gtest builds a new fixture for each test, so the member initializer calls fresh_run before SetUp
// sets the console flags and the mode.
class InputLine : public ::testing::Test {
 protected:
  // Reports go to a file, so no key wait follows a stop.
  void SetUp() override {
    backend.set_console(true, false);
    screen::set_screen_mode(12);
  }
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  // A value that no test types, so a stop that leaves the caller's string untouched can be told
  // from one that cleared or filled it.
  std::string answer = "previous";
};

TEST_F(InputLine, FirstPromptHasNoQuestionMark) {
  feed(backend, script({"d", enter}));
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "d");
  EXPECT_TRUE(input::text_equals(input::to_upper(answer), "D"));
  EXPECT_EQ(shown_row(1), ">d");
  EXPECT_EQ(screen::state().cursor_row, 2);
  EXPECT_EQ(screen::state().cursor_column, 1);
}

TEST_F(InputLine, ReplayQuestionAddsQuestionMarkAndBlank) {
  screen::locate_cursor(15, 1);
  feed(backend, script({"p", enter}));
  input::input_line(replay, input::InputFlags::none, answer);
  EXPECT_EQ(answer, "p");
  EXPECT_EQ(shown_row(15), std::string(replay) + "? p");
}

TEST_F(InputLine, EnterAloneGivesTheEmptyText) {
  feed(backend, Keys{enter});
  input::input_line(replay, input::InputFlags::none, answer);
  EXPECT_EQ(answer, "");
  EXPECT_FALSE(input::text_equals(input::to_upper(answer), "P"));
}

TEST_F(InputLine, EmptyPromptWritesNothing) {
  feed(backend, script({"x", enter}));
  input::input_line("", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(shown_row(1), "x");
}

// Each typed line on a fresh run, as answered at the first prompt.
TEST(InputLineAnswers, TypedLinesGiveTheirAnswers) {
  struct Case {
    const char* typed;
    const char* answer;
  };
  for (const Case& c :
       {Case{"  d  ", "d"}, Case{"Down", "Down"}, Case{"D U", "D U"}, Case{"\"D\"", "D"},
        Case{"\"D", "D"}, Case{"\" D\"", " D"}, Case{"\" D\"  ", " D"}}) {
    platform::headless::HeadlessBackend& backend = test_support::fresh_run();
    screen::set_screen_mode(12);
    feed(backend, script({c.typed, enter}));
    std::string answer;
    input::input_line(">", input::InputFlags::no_question_mark, answer);
    EXPECT_EQ(answer, c.answer) << c.typed;
    // The row shows the line as typed, quotes included, while the answer has them removed. Blanks
    // at the end are cut here because shown_row cuts them too: "  d  " is compared as ">  d".
    std::string typed = std::string(">") + c.typed;
    typed.erase(typed.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown_row(1), typed);
  }
}

TEST_F(InputLine, QuotedBlankAndDIsNotD) {
  feed(backend, script({"\" D\"", enter}));
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_FALSE(input::text_equals(input::to_upper(answer), "D"));
}

// A refused line takes three rows before the next prompt: the line on 1, an empty row 2 and the
// message on 3, so the prompt returns on 4. The Enter after "d" then puts the cursor on row 5.
TEST(InputLineRedo, RefusedLineGetsRedoFromStartAndThePromptAgain) {
  for (const char* refused : {"D,U", "\"D\"x"}) {
    platform::headless::HeadlessBackend& backend = test_support::fresh_run();
    screen::set_screen_mode(12);
    feed(backend, script({refused, enter, "d", enter}));
    std::string answer;
    input::input_line(">", input::InputFlags::no_question_mark, answer);
    EXPECT_EQ(answer, "d");
    EXPECT_EQ(shown_row(1), std::string(">") + refused);
    EXPECT_EQ(shown_row(2), "");
    EXPECT_EQ(shown_row(3), "Redo from start");
    EXPECT_EQ(shown_row(4), ">d");
    EXPECT_EQ(screen::state().cursor_row, 5);
  }
}

TEST_F(InputLine, RedoAtTheReplayQuestionRepeatsTheQuestionMark) {
  screen::locate_cursor(15, 1);
  feed(backend, script({"P,Q", enter, "q", enter}));
  input::input_line(replay, input::InputFlags::none, answer);
  EXPECT_EQ(answer, "q");
  EXPECT_EQ(shown_row(16), "");
  EXPECT_EQ(shown_row(17), "Redo from start");
  EXPECT_EQ(shown_row(18), std::string(replay) + "? q");
}

// Four line ends follow from row 29: after the refused line, the empty row, the message and the
// second answer. Each scrolls the screen by one row, so ">a,b" moves up from 29 to 25 and the
// cursor stays on 29.
TEST_F(InputLine, RedoOnTheBottomRowScrolls) {
  screen::locate_cursor(29, 1);
  feed(backend, script({"a,b", enter, "c", enter}));
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "c");
  EXPECT_EQ(shown_row(25), ">a,b");
  EXPECT_EQ(shown_row(26), "");
  EXPECT_EQ(shown_row(27), "Redo from start");
  EXPECT_EQ(shown_row(28), ">c");
  EXPECT_EQ(screen::state().cursor_row, 29);
}

TEST_F(InputLine, PromptFillingTheRowPutsTheLineOnTheNextRow) {
  feed(backend, script({"x", enter}));
  input::input_line(std::string(78, '-'), input::InputFlags::none, answer);
  EXPECT_EQ(shown_row(1), std::string(78, '-') + "?");  // and the blank in column 80
  EXPECT_EQ(shown_row(2), "x");
}

// run turns the stop into an exit code, 0 for a break against 1 for the end of input. The letters
// already typed are lost: answer keeps its old value.
TEST_F(InputLine, CtrlCStopsWithBreak) {
  feed(backend, script({"ab", ctrl('C')}));
  EXPECT_EQ(platform::headless::run(
                [&] { input::input_line(">", input::InputFlags::no_question_mark, answer); }),
            0);
  EXPECT_NE(backend.stdout_text().find("*Break*"), std::string::npos);
  EXPECT_EQ(answer, "previous");
}

TEST_F(InputLine, CtrlBreakWhileWaitingStops) {
  // The watch goes in before the wait begins. The script has no Enter, so after "ab" at tick 0 the
  // editor is still waiting when the key comes at tick 5.
  lifecycle::install_key_watch();
  feed(backend, script({"ab"}));
  backend.press_at(5, platform::KeyDown{platform::KeyKind::pause, true, false, false});
  EXPECT_EQ(platform::headless::run(
                [&] { input::input_line(">", input::InputFlags::no_question_mark, answer); }),
            0);
  EXPECT_NE(backend.stdout_text().find("*Break*"), std::string::npos);
}

class PipedInput : public InputLine {
 protected:
  // To be called after SetUp, as the test bodies do: it switches off the console flag that SetUp
  // has set, so that input_line reads stdin instead of the key queue.
  void pipe(std::string text) {
    backend.set_stdin(std::move(text));
    backend.set_console(false, false);
  }
};

TEST_F(PipedInput, LinesAreEchoedAfterThePrompt) {
  pipe("d\r\nq\n");
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "d");
  input::input_line(replay, input::InputFlags::none, answer);
  EXPECT_EQ(answer, "q");
  EXPECT_EQ(shown_row(1), ">d");
  EXPECT_EQ(shown_row(2), std::string(replay) + "? q");
  EXPECT_EQ(screen::state().cursor_row, 3);
}

TEST_F(PipedInput, TabsBecomeBlanksAndControlBytesAreDropped) {
  // The length 11 is given because the text holds a zero byte, where a plain C string would end.
  // The tab fills up to the next multiple of 8, counted in the line without the prompt: the quote
  // and the a take 2 places, so 6 blanks follow.
  pipe(std::string("\x07\"a\tb\x0C\x1B\x0D\x00\"\n", 11));
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "a      b");
  EXPECT_EQ(shown_row(1), ">\"a      b\"");
  EXPECT_EQ(backend.bells(), 0);
  EXPECT_EQ(screen::state().cursor_row, 2);
}

TEST_F(PipedInput, RefusedLineIsFollowedByTheNextOne) {
  pipe("D,U\nd\n");
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "d");
  EXPECT_EQ(shown_row(1), ">D,U");
  EXPECT_EQ(shown_row(3), "Redo from start");
  EXPECT_EQ(shown_row(4), ">d");
}

TEST_F(PipedInput, LineLongerThan255IsRefusedNotCut) {
  pipe(std::string(256, 'x') + "\nok\n");
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, "ok");
  // The prompt takes 1 place, so 256 characters are shown: three rows of 80 and 16 on row 4. The
  // empty row 5 and the message on row 6 follow.
  EXPECT_EQ(shown_row(4), std::string(16, 'x'));  // the 255 the editor would hold
  EXPECT_EQ(shown_row(6), "Redo from start");
  EXPECT_EQ(shown_row(7), ">ok");
}

TEST_F(PipedInput, Exactly255IsAccepted) {
  pipe(std::string(255, 'y') + "\n");
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(answer, std::string(255, 'y'));
}

TEST_F(PipedInput, TheEditorsLengthDecidesAndTheRestOfALongLineIsDropped) {
  struct Case {
    const char* name;
    std::string input;
    std::string answer;  // "ok" after a refused first line
    bool refused;
  };
  // The length is counted after tabs are expanded and control bytes dropped. From 250 a tab
  // reaches 256, one too many; from 247 it reaches 248, and the blank it adds is trimmed from the
  // answer.
  const Case cases[] = {
      {"forty megabytes", std::string(40'000'000, 'x') + "\nok\n", "ok", true},
      {"control bytes take no room", std::string(1000, '\0') + "d\r\n", "d", false},
      {"a tab past the end", std::string(250, 'a') + "\t\nok\n", "ok", true},
      {"a tab up to the end", std::string(247, 'a') + "\t\n", std::string(247, 'a'), false},
      {"a last line without its line feed", "p", "p", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::headless::HeadlessBackend& fresh = test_support::fresh_run();
    fresh.set_console(false, false);
    fresh.set_stdin(c.input);
    screen::set_screen_mode(12);
    answer = "previous";
    input::input_line(">", input::InputFlags::no_question_mark, answer);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(screen_has_row("Redo from start"), c.refused);
  }
}

TEST_F(PipedInput, ABreakEndsTheWaitForALineStillToCome) {
  lifecycle::install_key_watch();
  pipe("d");  // the rest of the line never comes
  // Stdin stays open with a lone "d" in it, so the call can neither finish the line nor meet the
  // end of input; the key at tick 20 is what ends it.
  backend.keep_stdin_open();
  backend.start_ticks();
  backend.press_at(20, platform::KeyDown{platform::KeyKind::pause, true, false, false});
  EXPECT_EQ(platform::headless::run(
                [&] { input::input_line(">", input::InputFlags::no_question_mark, answer); }),
            0);
  EXPECT_EQ(backend.stdout_text(), "*Break*");
  EXPECT_EQ(answer, "previous");
}

TEST_F(PipedInput, EndOfInputStopsWithInputPastEndOfFile) {
  pipe("d\n");
  input::input_line(">", input::InputFlags::no_question_mark, answer);
  EXPECT_EQ(
      platform::headless::run([&] { input::input_line(replay, input::InputFlags::none, answer); }),
      1);
  EXPECT_NE(backend.stdout_text().find("Input past end of file"), std::string::npos);
  EXPECT_EQ(answer, "d");
}

TEST_F(PipedInput, EmptyInputStopsAtTheFirstPrompt) {
  pipe("");
  EXPECT_EQ(platform::headless::run(
                [&] { input::input_line(">", input::InputFlags::no_question_mark, answer); }),
            1);
  EXPECT_NE(backend.stdout_text().find("Input past end of file"), std::string::npos);
}

}  // namespace
