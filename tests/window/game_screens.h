#pragma once
// The game's screens as the window should show them, checked on a picture read
// back from the window.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/window/mode_picture.h"
#include "tests/window/window_session.h"

namespace window_test {

inline constexpr int magenta = 5;
inline constexpr int light_green = 10;
inline constexpr int light_cyan = 11;
inline constexpr int bright_white = 15;

inline constexpr std::string_view instructions =
    " A line will be moving up and down. Your goal is to will the line to go to the   top or "
    "bottom line. Would you like to will the moving line (U)p or (D)own?";
inline constexpr std::string_view replay_prompt = "Would you like to (P)lay again, or (Q)uit? ";
inline constexpr std::string_view hit_any_key = "Hit any key to return to system";

// The line editor's cursor mark: a block combined with the cell by exclusive or.
enum class MarkShape : uint8_t { overwrite = 219, insert = 220 };  // full, lower half block
struct CursorMark {
  int row;
  int column;
  MarkShape shape = MarkShape::overwrite;
};

// The player's choice, and the side at which a walk ended.
enum class Direction : uint8_t { up, down };

using ScreenRows = std::vector<std::pair<int, std::string>>;

// Rows of `picture` hold these texts (each from column 1, padded with blanks),
// every other row is blank, and the cell under `mark` shows its character with
// the cursor mark over it.
bool shows_screen(const ModePicture& picture, ScreenRows rows,
                  std::optional<CursorMark> mark = std::nullopt);

// The title screen in mode 7: the two lines at rows 10 and 11 in magenta and
// nothing else.
bool shows_title(const ModePicture& picture);

// The instructions in mode 12 with `typed` after the ">" prompt on row 3 and
// the overwrite mark after it.
bool shows_choice_prompt(const ModePicture& picture, std::string_view typed = {});

// The same with nothing typed yet.
bool shows_empty_choice_prompt(const ModePicture& picture);

// Waits for the title, ends its pause with Shift alone (which types nothing)
// and waits for the empty ">" prompt.
void reach_choice_prompt(WindowSession& session);

// "*Break*" ends some row and the key wait's message fills the next.
bool shows_break_then_key_wait(const ModePicture& picture);

// The replay question on row 15 with the overwrite mark after it.
bool shows_replay_question(const ModePicture& picture);

// Waits up to a minute for the walk's end and the replay question; `field` is
// the picture then.
void wait_for_replay_question(WindowSession& session, std::optional<ModePicture>& field);

// The field after a whole walk, with the replay question waiting: the two
// marks, the trace only in column 470 between rows 40 and 440 in colours 10
// and 11 from row 240 to one end, and the status line and the verdict that
// this end and the player's choice give.
testing::AssertionResult shows_finished_field(const ModePicture& picture, Direction chosen);

}  // namespace window_test
