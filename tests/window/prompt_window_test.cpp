// Typing and editing the answer at the ">" prompt with real key events: the
// line as the editor draws it, cursor mark included.

#include <gtest/gtest.h>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

struct EditCase {
  const char* name;
  std::string keys;
  ScreenRows rows;  // below the instructions
  CursorMark mark;
};

void PrintTo(const EditCase& edit, std::ostream* out) {
  *out << edit.name;
}

class PromptEditing : public testing::TestWithParam<EditCase> {};

TEST_P(PromptEditing, ShowsTheLineAsEdited) {
  const EditCase& edit = GetParam();
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type(edit.keys);

  ScreenRows rows = edit.rows;
  rows.emplace_back(1, instructions.substr(0, 80));
  rows.emplace_back(2, instructions.substr(80));
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [&](const ModePicture& picture) {
    return shows_screen(picture, rows, edit.mark);
  })) << session.screen_text(mode_12);
}

const std::string row_of_a = ">" + std::string(79, 'a');

INSTANTIATE_TEST_SUITE_P(
    Keys, PromptEditing,
    testing::Values(
        EditCase{"typing_with_shift", "Dd", {{3, ">Dd"}}, {3, 4}},
        EditCase{"overwrite_after_left", "hello{Left}{Left}X", {{3, ">helXo"}}, {3, 6}},
        EditCase{"insert_at_home",
                 "hello{Home}{Insert}ab",
                 {{3, ">abhello"}},
                 {3, 4, MarkShape::insert}},
        EditCase{"left_ends_insert_mode", "ab{Insert}{Left}", {{3, ">ab"}}, {3, 3}},
        EditCase{
            "backspace_blanks_what_went", "hello{BackSpace}{BackSpace}", {{3, ">hel"}}, {3, 5}},
        EditCase{"delete_at_home", "abc{Home}{Delete}", {{3, ">bc"}}, {3, 2}},
        EditCase{"escape_erases_the_line", "one two{Escape}z", {{3, ">z"}}, {3, 3}},
        EditCase{"ctrl_left_to_the_word", "one two{Ctrl+Left}", {{3, ">one two"}}, {3, 6}},
        EditCase{"ctrl_end_erases_the_rest", "one two{Ctrl+Left}{Ctrl+End}", {{3, ">one"}}, {3, 6}},
        EditCase{
            "full_row_puts_the_cursor_on_the_next", std::string(79, 'a'), {{3, row_of_a}}, {4, 1}},
        EditCase{"left_goes_back_across_the_row_end",
                 std::string(79, 'a') + "{Left}",
                 {{3, row_of_a}},
                 {3, 80}},
        EditCase{"hold_takes_the_key_that_ends_it", "{Ctrl+Num_Lock}xy", {{3, ">y"}}, {3, 3}},
        EditCase{"comma_gives_redo_from_start",
                 "d,u{Return}",
                 {{3, ">d,u"}, {5, "Redo from start"}, {6, ">"}},
                 {6, 2}}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A key that ends the title's pause stays queued for the prompt.
TEST(PromptWindow, LetterTypedDuringTheTitleIsTheAnswersFirstCharacter) {
  WindowSession session;
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  session.type("d");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "d");
  })) << session.screen_text(mode_12);
}

// Ctrl+C and Ctrl+Break at the prompt stop the program: "*Break*" at the
// cursor, the key wait's message below, and a key ends it with 0.
TEST(PromptWindow, CtrlCAndCtrlBreakStopAtTheCursor) {
  for (const std::string_view break_key : {"{Ctrl+c}", "{Ctrl+Pause}"}) {
    SCOPED_TRACE(break_key);
    WindowSession session;
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    session.type("ab" + std::string(break_key));
    EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
      return shows_screen(picture, {{1, std::string(instructions.substr(0, 80))},
                                    {2, std::string(instructions.substr(80))},
                                    {3, ">ab*Break*"},
                                    {4, std::string(hit_any_key)}});
    })) << session.screen_text(mode_12);
    EXPECT_EQ(session.answer_key_wait(5000ms), 0);
  }
}

// A key that comes right behind the break (the key wait's first moments) is
// thrown away: the wait goes on for the next key.
TEST(PromptWindow, AKeyRightBehindTheBreakIsThrownAway) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("ab{Ctrl+Pause}x");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_screen(picture, {{1, std::string(instructions.substr(0, 80))},
                                  {2, std::string(instructions.substr(80))},
                                  {3, ">ab*Break*"},
                                  {4, std::string(hit_any_key)}});
  })) << session.screen_text(mode_12);
  EXPECT_FALSE(session.wait_exit(500ms)) << "the key behind the break ended the wait";
  EXPECT_EQ(session.answer_key_wait(5000ms), 0);
}

// On a layout where AltGr types characters, AltGr with a key is typing: on
// the German layout AltGr+Q is "@" and AltGr+7 "{". Left Alt with a letter
// stays Alt, which types nothing.
TEST(PromptWindow, AltGrTypesWhatTheLayoutGives) {
  WindowSession session({}, {{}, false, "de"});
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.press(XK_q, {XK_ISO_Level3_Shift});
  session.press(XK_q, {XK_Alt_L});
  session.press(XK_7, {XK_ISO_Level3_Shift});
  session.type("d");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "@{d");
  })) << session.screen_text(mode_12);
}

}  // namespace
}  // namespace window_test
