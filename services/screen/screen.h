#pragma once
// The display service: the two pixel screens, their palette, the text cursor
// and text output, and the drawing pen that the drawing language moves.

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace screen {

// A text as the services pass it: bytes of code page 437 with their length.
using Text = std::string_view;

// The fixed geometry of a screen mode.
struct ScreenModeInfo {
  uint8_t mode;
  int16_t pixel_width;
  int16_t pixel_height;
  uint8_t columns;
  uint8_t rows;
  uint8_t cell_height;  // cells are 8 pixels wide
  uint8_t max_colour;
  uint16_t aspect;  // 8.8 fixed point: a pixel's width over its height
};

inline constexpr ScreenModeInfo mode_7_info{7, 320, 200, 40, 25, 8, 15, 213};
inline constexpr ScreenModeInfo mode_12_info{12, 640, 480, 80, 30, 16, 15, 256};

// The text screen found at start, returned to at the end.
struct StartupMode {
  uint8_t mode = 0;
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint8_t cursor_row = 1;
  uint8_t cursor_column = 1;
};

// The drawing language's settings that last from one command string to the
// next, kept with the pen and put back whenever the pen goes to the centre.
struct DrawSettings {
  uint8_t scale = 0;     // 0: distances unchanged; 1 to 255: n moves trunc(n * scale / 4)
  bool rotated = false;  // "TA" or "A" was given: moves are turned by the factors
  float rot_cos = 0;     // the three rotation factors; all 0 while no rotation is set
  float rot_x_from_y = 0;
  float rot_y_from_x = 0;
  bool skip_draw = false;  // "B" pending: the next move does not draw
  bool keep_pen = false;   // "N" pending: the next move leaves the pen where it was
};

struct ScreenState {
  uint8_t mode = 0;  // 0: the start-up text screen; then 7 or 12
  int16_t pixel_width = 0;
  int16_t pixel_height = 0;
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint8_t cell_height = 16;
  uint8_t max_colour = 15;
  uint16_t aspect = 256;

  uint8_t foreground = 7;
  uint8_t drawing_colour = 15;
  uint8_t background = 0;

  uint8_t cursor_row = 1;
  uint8_t cursor_column = 1;  // columns + 1 while a wrap is pending
  uint8_t window_top = 1;
  uint8_t window_bottom = 24;

  int16_t pen_x = 0;
  int16_t pen_y = 0;
  uint8_t pen_x_fraction = 128;
  uint8_t pen_y_fraction = 128;
  DrawSettings draw_settings{};

  int16_t clip_left = 0;
  int16_t clip_top = 0;
  int16_t clip_right = -1;
  int16_t clip_bottom = -1;

  platform::Palette palette{};
  bool screen_used = false;
  // False while text only moves the cursor and paints no glyphs: a replay
  // that checks walks and shows nothing (--verify).
  bool glyphs_painted = true;
  StartupMode startup_mode{};
};

// Whether pixel (x, y) lies inside the clip rectangle.
inline bool inside_clip(const ScreenState& s, int x, int y) {
  return x >= s.clip_left && x <= s.clip_right && y >= s.clip_top && y <= s.clip_bottom;
}

// The one screen state of the program.
extern ScreenState the_state;
inline ScreenState& state() {
  return the_state;
}

// Records the start-up text screen and puts the state in its start values.
void reset_screen_service();

// True while the current mode is a text mode (only the start-up screen here).
inline bool in_text_mode() {
  return the_state.mode == 0;
}

// The operations. Numeric arguments outside 0 to 255, and every other refusal,
// end the program with "Illegal function call".
void set_screen_mode(int mode);
void set_foreground_colour(int colour);
void locate_cursor(int row, int column);
void print_text(Text text);
void print_line(Text text);
void clear_screen();
void write_char(uint8_t code);
void new_line();

// Switches back to the start-up text screen (at the end of the program).
void restore_startup_mode();

// Marks the picture changed for the presenter, once per finished operation.
inline void picture_changed() {
  platform::picture_changed();
}

// Sets screen_used (the first display or drawing operation).
inline void mark_screen_used() {
  the_state.screen_used = true;
}

// Draws the glyph of `code` into the text cell (row, column), glyph pixels in
// `colour`, others 0; used by the text output and the line editor.
void draw_glyph(uint8_t code, int row, int column, uint8_t colour);
// Combines the glyph of `code` with the cell's pixels by exclusive or.
void xor_glyph(uint8_t code, int row, int column, uint8_t colour);

}  // namespace screen
