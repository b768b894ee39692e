/*
 * Switches the graphics mode, sets the text colour, places the cursor and clears the screen. The
 * functions share the one ScreenState: a mode switch fills in its sizes, colours, text window and
 * clip rectangle, and later calls check their arguments against those limits. Each check comes
 * before the fields it guards are written, and raise_fatal_error does not return, so a refused
 * argument is never stored.
 */
#include "platform/platform.h"
#include "services/screen/default_palette.h"
#include "services/screen/screen.h"
#include "services/screen/text_cells.h"
#include "services/stops/stops.h"

namespace screen {
namespace {

using stops::ErrorCode;

// Every numeric argument must be a byte value.
void require_byte(int value) {
  if (value < 0 || value > 255) stops::raise_fatal_error(ErrorCode::illegal_function_call);
}

const ScreenModeInfo* mode_info(int mode) {
  if (mode == 7) return &mode_7_info;
  if (mode == 12) return &mode_12_info;
  return nullptr;
}

// The pen goes to the centre of the clip rectangle, halfway through a pixel,
// and the drawing settings back to their start.
void reset_pen() {
  ScreenState& s = state();
  s.pen_x = static_cast<int16_t>(s.clip_left + (s.clip_right - s.clip_left + 1) / 2);
  s.pen_y = static_cast<int16_t>(s.clip_top + (s.clip_bottom - s.clip_top + 1) / 2);
  s.pen_x_fraction = 128;
  s.pen_y_fraction = 128;
  s.draw_settings = DrawSettings{};
}

}  // namespace

void set_screen_mode(int mode) {
  require_byte(mode);
  mark_screen_used();
  ScreenState& s = state();
  // Asking for the current mode again keeps the picture, colours, cursor and clip rectangle.
  // Otherwise numbers other than 7 and 12 are refused below.
  if (mode == s.mode) return;
  const ScreenModeInfo* info = mode_info(mode);
  if (info == nullptr || !platform::can_show(info->pixel_width, info->pixel_height))
    stops::raise_fatal_error(ErrorCode::illegal_function_call);

  s.mode = info->mode;
  s.pixel_width = info->pixel_width;
  s.pixel_height = info->pixel_height;
  s.columns = info->columns;
  s.rows = info->rows;
  s.cell_height = info->cell_height;
  s.max_colour = info->max_colour;
  s.aspect = info->aspect;
  s.foreground = 15;
  s.drawing_colour = 15;
  s.background = 0;
  s.window_top = 1;
  s.window_bottom = static_cast<uint8_t>(s.rows - 1);
  platform::framebuffer().set_size(s.pixel_width, s.pixel_height);
  s.cursor_row = 1;
  s.cursor_column = 1;
  s.clip_left = 0;
  s.clip_top = 0;
  s.clip_right = static_cast<int16_t>(s.pixel_width - 1);
  s.clip_bottom = static_cast<int16_t>(s.pixel_height - 1);
  // Needs the clip rectangle set just above: clip columns 0 to 319 put the pen at 0 + 320 / 2 =
  // 160.
  reset_pen();
  s.palette = default_palette;
  platform::framebuffer().set_palette(s.palette);
  picture_changed();
}

void restore_startup_mode() {
  ScreenState& s = state();
  const StartupMode startup = s.startup_mode;
  s.mode = startup.mode;
  // With a pixel height of 0, clear_screen skips the clip rectangle, whose old bounds are not
  // reset here.
  s.pixel_width = 0;
  s.pixel_height = 0;
  s.columns = startup.columns;
  s.rows = startup.rows;
  s.window_top = 1;
  s.window_bottom = static_cast<uint8_t>(startup.rows - 1);
  s.cursor_row = 1;
  s.cursor_column = 1;
  platform::framebuffer().set_size(0, 0);
  picture_changed();
}

void set_foreground_colour(int colour) {
  require_byte(colour);
  mark_screen_used();
  ScreenState& s = state();
  if (colour > s.max_colour) stops::raise_fatal_error(ErrorCode::illegal_function_call);
  s.foreground = static_cast<uint8_t>(colour);
}

void locate_cursor(int row, int column) {
  require_byte(row);
  require_byte(column);
  mark_screen_used();
  ScreenState& s = state();
  // The bottom row lies outside the window but can still be addressed. With 25 rows and a window
  // of 5 to 10, row 10 and row 25 pass, row 11 does not.
  const bool row_allowed = (row >= s.window_top && row <= s.window_bottom) || row == s.rows;
  if (!row_allowed || column < 1 || column > s.columns)
    stops::raise_fatal_error(ErrorCode::illegal_function_call);
  s.cursor_row = static_cast<uint8_t>(row);
  s.cursor_column = static_cast<uint8_t>(column);
}

void clear_screen() {
  mark_screen_used();
  ScreenState& s = state();
  blank_text_rows(1, s.rows - 1);
  if (s.pixel_height > 0) {
    for (int y = s.clip_top; y <= s.clip_bottom; ++y)
      platform::framebuffer().fill_span(s.clip_left, s.clip_right, y, s.background);
  }
  blank_text_rows(s.rows, s.rows);
  reset_pen();
  // set_foreground_colour leaves the drawing colour alone; clearing brings the two together.
  s.drawing_colour = s.foreground;
  s.cursor_row = s.window_top;
  s.cursor_column = 1;
  picture_changed();
}

}  // namespace screen
