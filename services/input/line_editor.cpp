/*
 * Reads one line from the keyboard, key by key, until Enter. Runs of characters go into the line
 * together, while other keys act one at a time. Each edit changes the LineBuffer first and the
 * display is then redrawn from it, so both must go through the helpers here to stay in step.
 */
#include "services/input/line_editor.h"

#include "platform/platform.h"
#include "services/input/editor_keys.h"
#include "services/input/typed_keys.h"
#include "services/stops/stops.h"

namespace input {
namespace {

struct LineEditor {
  LineBuffer line;
  LineDisplay display;
};

enum class Step : uint8_t { go_on, finished };

// An edit that gives nullopt changed nothing, so the screen is left alone.
void show(LineEditor& editor, std::optional<LineChange> change) {
  if (change) show_change(editor.display, editor.line, *change);
}

// The target is not checked here: it must lie from 0 to the size of the text.
void move_cursor(LineEditor& editor, size_t target) {
  editor.line.cursor = target;
  show_cursor_move(editor.display, editor.line, target);
}

// A refused run (the line would pass 255 bytes) is dropped whole with the bell.
void place_typed(LineEditor& editor, screen::Text run) {
  std::optional<LineChange> change = place_run(editor.line, run);
  if (!change) {
    platform::bell();
    return;
  }
  show(editor, change);
}

void move_right(LineEditor& editor) {
  if (editor.line.cursor < editor.line.text.size()) {
    move_cursor(editor, editor.line.cursor + 1);
  } else {
    // Goes through place_typed, so at the end of a full line of 255 bytes the key only sounds the
    // bell.
    place_typed(editor, " ");
  }
}

Step act_on_key(LineEditor& editor, platform::PcKey key) {
  LineBuffer& line = editor.line;
  // This comes before the action, so the toggle key itself must not end insert mode, or it could
  // only ever switch it on.
  if (ends_insert_mode(key)) line.insert = false;
  switch (key_action(key)) {
    case KeyAction::enter:
      return Step::finished;
    case KeyAction::left:
      if (line.cursor > 0) move_cursor(editor, line.cursor - 1);
      break;
    case KeyAction::right:
      move_right(editor);
      break;
    case KeyAction::home:
      move_cursor(editor, 0);
      break;
    case KeyAction::end:
      move_cursor(editor, line.text.size());
      break;
    case KeyAction::word_left:
      move_cursor(editor, word_left_target(line));
      break;
    case KeyAction::word_right:
      move_cursor(editor, word_right_target(line));
      break;
    case KeyAction::erase_to_end:
      show(editor, erase_to_end(line));
      break;
    case KeyAction::erase_all:
      show(editor, erase_all(line));
      break;
    case KeyAction::backspace:
      show(editor, delete_before(line));
      break;
    case KeyAction::del:
      show(editor, delete_under(line));
      break;
    case KeyAction::tab:
      // From index 5 this places 3 blanks. In overwrite mode they replace the text under them.
      place_typed(editor, std::string(tab_width(line.cursor), ' '));
      break;
    case KeyAction::toggle_insert:
      line.insert = !line.insert;
      break;
    case KeyAction::bell:
      platform::bell();
      break;
    case KeyAction::user_break:
      stops::stop_on_break();
    // edit_line takes character keys into runs before it calls this, so none arrive here from it.
    case KeyAction::character:
    case KeyAction::nothing:
      break;
  }
  return Step::go_on;
}

// Waits for a key with the cursor's cell marked; the mark goes before the key acts.
platform::PcKey next_key_marked(const LineEditor& editor) {
  toggle_cursor_mark(editor.line);
  const platform::PcKey key = wait_for_key();
  // Exclusive or undoes itself only when the mark has the same shape, so the line and its insert
  // mode must not change between the two calls.
  toggle_cursor_mark(editor.line);
  return key;
}

}  // namespace

std::string edit_line(LineEnd end) {
  LineEditor editor;
  begin_display();
  // The key that ended a run of characters. It has already been taken from the keyboard, so the
  // next round acts on it without waiting.
  std::optional<platform::PcKey> pending;
  while (true) {
    const platform::PcKey key = pending ? *pending : next_key_marked(editor);
    pending.reset();
    if (key_action(key) == KeyAction::character) {
      KeyRun run = collect_run(key, waiting_key);
      place_typed(editor, run.characters);
      pending = run.next;
      continue;
    }
    if (act_on_key(editor, key) == Step::finished) break;
  }
  // Must come before the return, which moves the text out of the line.
  show_finish(editor.display, editor.line, end);
  return std::move(editor.line.text);
}

}  // namespace input
