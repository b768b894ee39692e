// The drawing language read into a program of operations, and carried out.

#include <algorithm>

#include "services/draw/command_reader.h"
#include "services/draw/draw.h"
#include "services/draw/fill.h"
#include "services/draw/moves.h"
#include "services/stops/stops.h"

namespace draw {

namespace {

using stops::ErrorCode;

constexpr int max_turn_degrees = 360;
constexpr int quarter_turns = 4;
constexpr int max_scale = 255;

// A colour number as drawing takes it: its low 8 bits, at most max_colour.
uint8_t drawing_colour_of(int16_t value) {
  return std::min(static_cast<uint8_t>(value), screen::state().max_colour);
}

// The unit direction of a relative move.
struct Direction {
  int16_t x;
  int16_t y;
};

void add(DrawProgram& program, DrawOp::Kind kind, int16_t a = 0, int16_t b = 0) {
  program.ops.push_back({kind, a, b});
}

void move_by(Direction direction, CommandReader& reader, DrawProgram& program) {
  const int16_t n = read_argument(reader).value;
  add(program, DrawOp::relative_move, static_cast<int16_t>(direction.x * n),
      static_cast<int16_t>(direction.y * n));
}

// "M" x "," y: absolute, or relative when x starts with a sign.
void move_command(CommandReader& reader, DrawProgram& program) {
  const int first = required_char(reader);
  const int16_t x = read_number(reader, first);
  if (required_char(reader) != ',') fail(reader, ErrorCode::illegal_function_call);
  const int16_t y = read_number(reader, required_char(reader));
  add(program, first == '+' || first == '-' ? DrawOp::relative_move : DrawOp::absolute_move, x, y);
}

// "TA" n: n from -360 to 360, a negative angle counting as n + 360.
void turn_command(CommandReader& reader, DrawProgram& program) {
  if (required_char(reader) != 'A') fail(reader, ErrorCode::illegal_function_call);
  const int16_t n = read_number(reader, required_char(reader));
  if (n < -max_turn_degrees || n > max_turn_degrees) fail(reader, ErrorCode::illegal_function_call);
  add(program, DrawOp::rotate, static_cast<int16_t>(n < 0 ? n + max_turn_degrees : n));
}

// "A" n: n quarter turns, judged by its low 8 bits.
void angle_command(CommandReader& reader, DrawProgram& program) {
  const uint8_t n = static_cast<uint8_t>(required_argument(reader));
  if (n >= quarter_turns) fail(reader, ErrorCode::illegal_function_call);
  add(program, DrawOp::rotate, static_cast<int16_t>(90 * n));
}

void scale_command(CommandReader& reader, DrawProgram& program) {
  const uint16_t n = static_cast<uint16_t>(required_argument(reader));
  if (n < 1 || n > max_scale) fail(reader, ErrorCode::illegal_function_call);
  add(program, DrawOp::scale, static_cast<int16_t>(n));
}

// "P" fill "," border.
void paint_command(CommandReader& reader, DrawProgram& program) {
  const int16_t fill = read_number(reader, required_char(reader));
  if (required_char(reader) != ',') fail(reader, ErrorCode::illegal_function_call);
  const int16_t border = read_number(reader, required_char(reader));
  add(program, DrawOp::paint, fill, border);
}

void skip_draw_prefix(CommandReader&, DrawProgram& program) {
  add(program, DrawOp::skip_draw);
}

void keep_pen_prefix(CommandReader&, DrawProgram& program) {
  add(program, DrawOp::keep_pen);
}

void colour_command(CommandReader& reader, DrawProgram& program) {
  add(program, DrawOp::colour, required_argument(reader));
}

// The relative moves "U" to "H" and their unit directions.
struct Move {
  char letter;
  Direction direction;
};
constexpr Move move_table[] = {
    {'U', {0, -1}}, {'D', {0, 1}}, {'L', {-1, 0}}, {'R', {1, 0}},
    {'E', {1, -1}}, {'F', {1, 1}}, {'G', {-1, 1}}, {'H', {-1, -1}},
};

// The other commands. "X", which would run the text of one of the program's
// variables, is missing: this program has none, so "X" is refused like every
// other character that is not a command.
struct Command {
  char letter;
  void (*read)(CommandReader& reader, DrawProgram& program);
};
constexpr Command command_table[] = {
    {'M', move_command},    {'A', angle_command},  {'T', turn_command},  {'B', skip_draw_prefix},
    {'N', keep_pen_prefix}, {'C', colour_command}, {'S', scale_command}, {'P', paint_command},
};

// Reads the command of `letter`, looked up by its low 7 bits.
void read_command(int letter, CommandReader& reader, DrawProgram& program) {
  const int key = letter & 0x7F;
  for (const Move& move : move_table)
    if (move.letter == key) return move_by(move.direction, reader, program);
  for (const Command& command : command_table)
    if (command.letter == key) return command.read(reader, program);
  fail(reader, ErrorCode::illegal_function_call);
}

// "P": fills around the pen when it lies inside the clip rectangle; the fill
// colour becomes the drawing colour either way.
void paint(int16_t fill, int16_t border) {
  screen::ScreenState& s = screen::state();
  s.drawing_colour = drawing_colour_of(fill);
  if (screen::inside_clip(s, s.pen_x, s.pen_y))
    flood_fill(s.pen_x, s.pen_y, s.drawing_colour, drawing_colour_of(border));
}

void run_op(const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::relative_move:
      return relative_move(op.a, op.b);
    case DrawOp::absolute_move:
      return absolute_move(op.a, op.b);
    case DrawOp::rotate:
      return set_rotation(op.a);
    case DrawOp::scale:
      settings().scale = static_cast<uint8_t>(op.a);
      return;
    case DrawOp::paint:
      return paint(op.a, op.b);
    case DrawOp::skip_draw:
      settings().skip_draw = true;
      return;
    case DrawOp::keep_pen:
      settings().keep_pen = true;
      return;
    case DrawOp::colour:
      screen::state().drawing_colour = drawing_colour_of(op.a);
      return;
    case DrawOp::fail:
      stops::raise_fatal_error(static_cast<ErrorCode>(op.a));
  }
}

}  // namespace

DrawProgram read_draw_commands(screen::Text commands) {
  DrawProgram program;
  CommandReader reader{commands};
  for (int c = next_char(reader); c != end_of_text; c = next_char(reader)) {
    const size_t ops_before = program.ops.size();
    read_command(c, reader, program);
    if (reader.failed) {
      // Every command is read whole before it has an effect: a failing one
      // has none, and the string ends there.
      program.ops.resize(ops_before);
      add(program, DrawOp::fail, static_cast<int16_t>(reader.failure));
    }
  }
  return program;
}

void run_draw_program(const DrawProgram& program) {
  screen::mark_screen_used();
  if (screen::in_text_mode()) stops::raise_fatal_error(ErrorCode::illegal_function_call);
  settings().skip_draw = false;
  settings().keep_pen = false;
  for (const DrawOp& op : program.ops) run_op(op);
  screen::picture_changed();
}

void run_draw_commands(screen::Text commands) {
  run_draw_program(read_draw_commands(commands));
}

}  // namespace draw
