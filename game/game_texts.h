#pragma once
// The game's constant texts, exactly as the player sees them.

#include <string_view>

namespace game::texts {

inline constexpr std::string_view title_line_1 = "Mind-Nudge: The game that tests";
inline constexpr std::string_view title_line_2 = "your psi ability";
inline constexpr std::string_view instructions =
    " A line will be moving up and down. Your goal is to will the line to go to the   top or "
    "bottom line. Would you like to will the moving line (U)p or (D)own?";
inline constexpr std::string_view choice_prompt = ">";
inline constexpr std::string_view down_letter = "D";
inline constexpr std::string_view field_drawing = "BR150 BU201 L10 R20 L10 BD402 L10 R20 L10 BU201";
// One step of the walk: a pixel up in light green, or down in light cyan.
inline constexpr std::string_view step_up_drawing = "C10 U1";
inline constexpr std::string_view step_down_drawing = "C11 D1";
inline constexpr std::string_view stats_label = "Mind-Nudge Stats:";
inline constexpr std::string_view win_text = "You Win!";
inline constexpr std::string_view lose_text = "You Lose!";
inline constexpr std::string_view replay_prompt = "Would you like to (P)lay again, or (Q)uit";
inline constexpr std::string_view replay_letter = "P";

}  // namespace game::texts
