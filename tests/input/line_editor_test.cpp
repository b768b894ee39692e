// The line editor on the headless backend: what each key does to the line,
// to the screen and to insert mode.

#include "services/input/line_editor.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "services/screen/screen.h"
#include "tests/input/editor_script.h"
#include "tests/support/fresh_run.h"

namespace {

using namespace input_test;
using platform::headless::Stalled;

constexpr char full_mark = '\xDB';
constexpr char half_mark = '\xDC';

// Blanks at the end are cut but a cursor mark is kept, so a row that equals the bare text also
// proves that the mark is gone.
std::string shown_row(int row) {
  std::string text = test_support::row_text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string cursor_at() {
  const screen::ScreenState& s = screen::state();
  return std::to_string(s.cursor_row) + "," + std::to_string(s.cursor_column);
}

class LineEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.set_console(true, false);
    screen::set_screen_mode(12);
  }
  // Edits a line from the keys; the script ends with Enter.
  std::string edit(const Keys& keys) {
    feed(backend, keys);
    return input::edit_line(input::LineEnd::end_line);
  }
  // Runs the keys and stops where the editor waits for one more: the screen
  // then shows the cursor mark.
  void edit_until_waiting(const Keys& keys) {
    feed(backend, keys);
    // These scripts have no Enter, so edit_line does not return: the headless backend throws
    // Stalled once no key is left to come, and the screen stays as it was at that moment.
    EXPECT_THROW(input::edit_line(input::LineEnd::end_line), Stalled);
  }
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
};

// One script and what it must leave behind. gtest takes the name as part of the test's name, so it
// has to be unique in its list and made of letters, digits and underscores.
struct EditCase {
  const char* name;
  Keys keys;  // Enter is added
  std::string line;
  int bells = 0;
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyEffects : public LineEditor, public ::testing::WithParamInterface<EditCase> {};

// The screen is compared with the same text as the result, so an edit must also have been redrawn.
// shown_row cuts blanks at the end, so a case's line must not end in one.
TEST_P(KeyEffects, GivesTheLineAndShowsIt) {
  const EditCase& c = GetParam();
  EXPECT_EQ(edit(c.keys + Keys{enter}), c.line);
  EXPECT_EQ(shown_row(1), c.line);
  EXPECT_EQ(backend.bells(), c.bells);
  EXPECT_EQ(cursor_at(), "2,1");
}

// Many scripts move the cursor and then type X, so the place of X shows where the key led: "one
// two" with word left gives "one Xwo". Tabs fill up to multiples of 8: 6 blanks after "ab", and 7
// blanks over b to h from the second place of "abcdefghij". bell_keys has 12 keys between a and b,
// one bell for each.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, KeyEffects,
    ::testing::Values(
        EditCase{"typing", script({"abc"}), "abc"},
        EditCase{"ctrl_letters_are_glyphs", script({ctrl('A'), ctrl('D'), ctrl('Z'), "\x7F"}),
                 "\x01\x04\x1A\x7F"},
        EditCase{"left_then_overwrite", script({"abc", left, left, "X"}), "aXc"},
        EditCase{"left_at_start_does_nothing", script({left, "a"}), "a"},
        EditCase{"ctrl_bracket_is_left", script({"abc", ctrl(']'), "X"}), "abX"},
        EditCase{"insert_mode", script({"abc", left, left, ins, "XY"}), "aXYbc"},
        EditCase{"ctrl_r_is_insert", script({"abc", home, ctrl('R'), "X"}), "Xabc"},
        EditCase{"right_inside", script({"abc", home, right, "X"}), "aXc"},
        EditCase{"right_at_end_adds_a_blank", script({"ab", right, ctrl('\\'), "c"}), "ab  c"},
        EditCase{"home", script({"abc", home, "X"}), "Xbc"},
        EditCase{"ctrl_k_is_home", script({"abc", ctrl('K'), "X"}), "Xbc"},
        EditCase{"end", script({"abc", home, end, "X"}), "abcX"},
        EditCase{"ctrl_n_is_end", script({"abc", home, ctrl('N'), "X"}), "abcX"},
        EditCase{"word_left", script({"one two", ctrl_left, "X"}), "one Xwo"},
        EditCase{"word_left_twice", script({"ab cd", ctrl_left, ctrl('B'), "X"}), "Xb cd"},
        EditCase{"word_left_without_word_goes_home", script({"  ,ab", ctrl_left, ctrl_left, "X"}),
                 "X ,ab"},
        EditCase{"word_left_from_inside_a_word", script({"abc", left, ctrl_left, "X"}), "Xbc"},
        EditCase{"word_right", script({"ab, cd", home, ctrl_right, "X"}), "ab, Xd"},
        EditCase{"word_right_to_end", script({"ab cd", home, ctrl('F'), ctrl_right, "X"}),
                 "ab cdX"},
        EditCase{"erase_to_end", script({"abcd", left, left, ctrl_end}), "ab"},
        EditCase{"ctrl_e_erases_to_end", script({"abcd", home, right, ctrl('E'), "x"}), "ax"},
        EditCase{"escape_erases_all", script({"abcd", left, esc, "x"}), "x"},
        EditCase{"ctrl_u_erases_all", script({"abcd", ctrl('U')}), ""},
        EditCase{"backspace", script({"abc", backspace}), "ab"},
        EditCase{"backspace_inside", script({"abc", left, backspace}), "ac"},
        EditCase{"backspace_at_start_deletes_first", script({"abc", home, backspace}), "bc"},
        EditCase{"backspace_on_empty_line", script({backspace, "a"}), "a"},
        EditCase{"del", script({"abc", home, del}), "bc"},
        EditCase{"del_at_end_does_nothing", script({"abc", del}), "abc"},
        EditCase{"tab_to_next_multiple_of_8", script({"ab", tab, "c"}), "ab      c"},
        EditCase{"tab_overwrites", script({"abcdefghij", home, right, tab}), "a       ij"},
        EditCase{"tab_inserts", script({"abc", home, ins, ctrl('I')}), "        abc"},
        EditCase{"ctrl_j_and_ctrl_t_do_nothing", script({"ab", ctrl('J'), ctrl('T'), "c"}), "abc"},
        EditCase{"keys_without_effect",
                 script({"a", scan_key(platform::scan::f1), scan_key(platform::scan::f12),
                         scan_key(platform::scan::ctrl_up), scan_key(platform::scan::alt_backspace),
                         scan_key(platform::scan::centre), "b"}),
                 "ab"},
        EditCase{
            "bell_keys",
            script({"a", ctrl('G'), ctrl('L'), ctrl('^'), ctrl('_'), scan_key(platform::scan::up),
                    scan_key(platform::scan::page_down), scan_key(platform::scan::shift_tab),
                    scan_key(platform::scan::ctrl_2), scan_key(0x2D) /* Alt+X */,
                    scan_key(0x83) /* Alt+= */, scan_key(platform::scan::ctrl_f1 + 3),
                    scan_key(platform::scan::alt_f12), "b"}),
            "ab", 12},
        EditCase{"bell_keys_keep_insert_mode",
                 script({"ac", left, ins, scan_key(platform::scan::ctrl_home), "b"}), "abc", 1}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// Insert mode is off at the start; the keys of the first list switch it off
// before they act, the others keep it. The mark at the end of the line tells
// the mode: a full block in overwrite mode, a lower half block in insert mode.
struct ModeCase {
  const char* name;
  Keys keys;
  // The mark is part of the expected row, because the editor is still waiting when the screen is
  // read.
  std::string row;
  int bells = 0;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.name;
}

class InsertMode : public LineEditor, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InsertMode, ShowsTheModeInTheMark) {
  const ModeCase& c = GetParam();
  edit_until_waiting(c.keys);
  EXPECT_EQ(shown_row(1), c.row);
  EXPECT_EQ(backend.bells(), c.bells);
}

// Each script leaves the cursor at the end of the line, so the mark is the last thing on the row.
// The cases for Left, Home and word left use an empty line for this, where the cursor cannot move
// away.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, InsertMode,
    ::testing::Values(
        ModeCase{"starts_off", script({"ab"}), std::string("ab") + full_mark},
        ModeCase{"ins_on", script({"ab", ins}), std::string("ab") + half_mark},
        ModeCase{"ins_twice", script({"ab", ins, ins}), std::string("ab") + full_mark},
        ModeCase{"left_ends", script({ins, left}), std::string(1, full_mark)},
        ModeCase{"right_ends", script({"ab", ins, right}), std::string("ab ") + full_mark},
        ModeCase{"home_ends", script({ins, home}), std::string(1, full_mark)},
        ModeCase{"end_ends", script({"ab", ins, end}), std::string("ab") + full_mark},
        ModeCase{"word_left_ends", script({ins, ctrl_left}), std::string(1, full_mark)},
        ModeCase{"word_right_ends", script({"ab", ins, ctrl_right}), std::string("ab") + full_mark},
        ModeCase{"ctrl_end_ends", script({"ab", ins, ctrl_end}), std::string("ab") + full_mark},
        ModeCase{"escape_ends", script({"ab", ins, esc}), std::string(1, full_mark)},
        ModeCase{"ctrl_j_ends", script({"ab", ins, ctrl('J')}), std::string("ab") + full_mark},
        ModeCase{"backspace_keeps", script({"ab", ins, backspace}), std::string("a") + half_mark},
        ModeCase{"del_keeps", script({"ab", ins, del}), std::string("ab") + half_mark},
        ModeCase{"tab_keeps", script({"ab", ins, tab}), std::string("ab      ") + half_mark},
        ModeCase{"ctrl_t_keeps", script({"ab", ins, ctrl('T')}), std::string("ab") + half_mark},
        ModeCase{"f1_keeps", script({"ab", ins, scan_key(platform::scan::f1)}),
                 std::string("ab") + half_mark},
        ModeCase{"bell_key_keeps", script({"ab", ins, scan_key(platform::scan::up)}),
                 std::string("ab") + half_mark, 1}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(LineEditor, MarkComesOffBeforeTheKeyActsAndIsGoneAfterEnter) {
  feed(backend, script({"ab"}));
  // The keys come on separate ticks, so the queue runs empty between them and a mark is drawn each
  // time: first after the b, then, once Left has acted, on the b. A mark left behind at either
  // place would show in row 1.
  backend.type_at(1, left);
  backend.type_at(2, enter);
  EXPECT_EQ(input::edit_line(input::LineEnd::end_line), "ab");
  EXPECT_EQ(shown_row(1), "ab");
}

TEST_F(LineEditor, KeysTypedBeforeTheCallAreReadFirst) {
  backend.type_text("D");
  backend.type_at(1, enter);
  EXPECT_EQ(input::edit_line(input::LineEnd::end_line), "D");
}

// The cursor wraps as soon as column 80 is filled, not when an 81st character comes, so the mark
// already stands in row 2.
TEST_F(LineEditor, ReachingColumn80MovesTheCursorToTheNextRow) {
  edit_until_waiting(repeated('a', 80));
  EXPECT_EQ(cursor_at(), "2,1");
  EXPECT_EQ(shown_row(1), std::string(80, 'a'));
  EXPECT_EQ(shown_row(2), std::string(1, full_mark));
}

// 81 letters put the cursor on 2,2. The first Left goes to 2,1 and the second to 1,80, where X
// replaces the last letter of the row; End then goes back to 2,2.
TEST_F(LineEditor, LeftFromColumn1GoesToTheLastColumnOfTheRowAbove) {
  edit_until_waiting(repeated('a', 81) + script({left, left, "X", end}));
  EXPECT_EQ(shown_row(1), std::string(79, 'a') + "X");
  EXPECT_EQ(shown_row(2), std::string("a") + full_mark);
  EXPECT_EQ(cursor_at(), "2,2");
}

TEST_F(LineEditor, TypingAtTheBottomScrollsTheScreen) {
  // Columns 75 to 80 take six letters, then the line goes on in a new row and its first part
  // scrolls up to row 28. substr counts from 0, so 74 is column 75.
  screen::locate_cursor(29, 75);
  edit_until_waiting(script({"abcdefghij"}));
  EXPECT_EQ(shown_row(28).substr(74), "abcdef");
  EXPECT_EQ(shown_row(29), std::string("ghij") + full_mark);
  EXPECT_EQ(cursor_at(), "29,5");
}

TEST_F(LineEditor, ShorteningAcrossRowsBlanksWhatWasLost) {
  edit_until_waiting(repeated('a', 85) + script({home, ctrl_end}));
  EXPECT_EQ(shown_row(1), std::string(1, full_mark));
  EXPECT_EQ(shown_row(2), "");
}

// Enter takes the whole line wherever the cursor is, but the line end is counted from the cursor's
// row: the cursor lands on 2,1, on top of the 10 letters there, which stay.
TEST_F(LineEditor, EnterOnTheFirstRowOfTwoEndsTheLineBelowThatRow) {
  const std::string line = edit(repeated('a', 90) + script({home, enter}));
  EXPECT_EQ(line.size(), 90u);
  EXPECT_EQ(cursor_at(), "2,1");
  EXPECT_EQ(shown_row(2), std::string(10, 'a'));
}

// Home puts the cursor on column 1 before Enter; stay_on_line still brings it behind the text, to
// column 4.
TEST_F(LineEditor, StayOnLineLeavesTheCursorAfterTheText) {
  feed(backend, script({"abc", home, enter}));
  EXPECT_EQ(input::edit_line(input::LineEnd::stay_on_line), "abc");
  EXPECT_EQ(cursor_at(), "1,4");
}

TEST_F(LineEditor, A256thCharacterIsRefusedWithTheBell) {
  EXPECT_EQ(edit(repeated('a', 256) + Keys{enter}), std::string(255, 'a'));
  EXPECT_EQ(backend.bells(), 1);
  EXPECT_EQ(shown_row(4), std::string(15, 'a'));
}

// The runs below arrive together, so each is placed (or refused) as one.
TEST_F(LineEditor, OverwriteRefusesOnlyARunThatWouldGrowPast255) {
  // After 253 letters and Left the cursor is on place 253, with 3 places up to the limit. WXYZ
  // would reach 256 and is refused whole with one bell; XYZ reaches 255 and replaces the last
  // letter. feed returns the first free tick: 254 keys fill ticks 0 to 16, so 17.
  const uint64_t tick = feed(backend, repeated('a', 253) + Keys{left});
  feed_together(backend, tick, script({"WXYZ"}));
  feed_together(backend, tick + 1, script({"XYZ", enter}));
  EXPECT_EQ(input::edit_line(input::LineEnd::end_line), std::string(252, 'a') + "XYZ");
  EXPECT_EQ(backend.bells(), 1);
}

TEST_F(LineEditor, InsertRefusesTheWholeRunThatDoesNotFit) {
  // Ins comes after Home because Home switches insert mode off. Six more than 250 make 256, and
  // none of the six is kept; five make 255 and go in before the old text, which also shows that
  // insert mode outlives the refusal.
  const uint64_t tick = feed(backend, repeated('a', 250) + Keys{home, ins});
  feed_together(backend, tick, script({"123456"}));
  feed_together(backend, tick + 1, script({"BCDEF", enter}));
  EXPECT_EQ(input::edit_line(input::LineEnd::end_line), "BCDEF" + std::string(250, 'a'));
  EXPECT_EQ(backend.bells(), 1);
}

// At the end of the line both keys would add blanks, so at 255 each is refused with one bell and
// the line stays as it is.
TEST_F(LineEditor, RightAndTabAtTheLimitRingTheBell) {
  EXPECT_EQ(edit(repeated('a', 255) + script({right, tab, enter})), std::string(255, 'a'));
  EXPECT_EQ(backend.bells(), 2);
}

}  // namespace
