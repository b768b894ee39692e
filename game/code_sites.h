#pragma once
// Positions in the game's code: the start of each labelled line, and the
// return point of each service call, which a report shows as its address.
// They follow the order of the game's statements.

#include <cstdint>

namespace game::site {

// Line 20: the title, the instructions, the choice and the field.
inline constexpr uint16_t line_20 = 0x0030;
inline constexpr uint16_t reset_position = 0x0036;
inline constexpr uint16_t set_mode_7 = 0x003E;
inline constexpr uint16_t set_title_colour = 0x0049;
inline constexpr uint16_t locate_title_1 = 0x0057;
inline constexpr uint16_t print_title_1 = 0x0064;
inline constexpr uint16_t locate_title_2 = 0x0072;
inline constexpr uint16_t print_title_2 = 0x007F;
inline constexpr uint16_t pause_title = 0x008B;
inline constexpr uint16_t clear_title = 0x0090;
inline constexpr uint16_t set_mode_12 = 0x009C;
inline constexpr uint16_t print_instructions = 0x00A9;
inline constexpr uint16_t input_choice = 0x00BA;
inline constexpr uint16_t test_choice = 0x00D6;
inline constexpr uint16_t pause_choice = 0x00E9;
inline constexpr uint16_t clear_field = 0x00EE;
inline constexpr uint16_t draw_field = 0x00F9;
inline constexpr uint16_t locate_stats = 0x0107;
inline constexpr uint16_t print_stats = 0x0114;

// Line 1: the walk and the verdict's tests.
inline constexpr uint16_t line_1 = 0x0118;
inline constexpr uint16_t walk_loop_head = 0x011C;
inline constexpr uint16_t clear_step_direction = 0x0124;
inline constexpr uint16_t read_clock = 0x012F;
inline constexpr uint16_t reseed = 0x0138;
inline constexpr uint16_t draw_random = 0x0141;
inline constexpr uint16_t test_roll = 0x0155;
inline constexpr uint16_t select_move = 0x0160;
inline constexpr uint16_t move_down = 0x0166;
inline constexpr uint16_t draw_step_down = 0x0171;
inline constexpr uint16_t count_step_down = 0x017D;
inline constexpr uint16_t move_up = 0x0188;
inline constexpr uint16_t draw_step_up = 0x0193;
inline constexpr uint16_t count_step_up = 0x019F;
inline constexpr uint16_t assign_trend = 0x01C4;
inline constexpr uint16_t locate_status = 0x01D2;
inline constexpr uint16_t print_status_label = 0x01DF;
inline constexpr uint16_t print_trend = 0x01EA;
inline constexpr uint16_t test_walk_end = 0x01F6;
inline constexpr uint16_t verdict_test_1 = 0x0212;
inline constexpr uint16_t verdict_test_2 = 0x022E;
inline constexpr uint16_t verdict_test_3 = 0x024A;

// Line 5: the win text.
inline constexpr uint16_t line_5 = 0x0258;
inline constexpr uint16_t print_win = 0x0265;

// Line 10: the lose text.
inline constexpr uint16_t line_10 = 0x026C;
inline constexpr uint16_t print_lose = 0x0279;

// Line 15: the replay question.
inline constexpr uint16_t line_15 = 0x027D;
inline constexpr uint16_t input_replay = 0x028E;
inline constexpr uint16_t test_replay = 0x02AA;
inline constexpr uint16_t end_program = 0x02BB;

}  // namespace game::site
