/*
 * Asks until a line gives an acceptable answer. Each round prints the prompt, takes a line from
 * the line editor or from piped input, and passes it to take_answer; a refusal prints the message
 * and starts the next round.
 */
#include "services/input/input_line.h"

#include "platform/platform.h"
#include "services/input/answer_form.h"
#include "services/input/line_editor.h"
#include "services/input/piped_input.h"
#include "services/input/text_helpers.h"

namespace input {
namespace {

void write_prompt(screen::Text prompt, InputFlags flags) {
  screen::print_text(prompt);
  if (!has_flag(flags, InputFlags::no_question_mark)) {
    screen::print_text("?");
    screen::print_text(" ");
  }
  screen::picture_changed();
}

// One try: the prompt and a line; nullopt when the line is refused.
std::optional<std::string> read_line(screen::Text prompt, InputFlags flags) {
  write_prompt(prompt, flags);
  const LineEnd end =
      has_flag(flags, InputFlags::stay_on_line) ? LineEnd::stay_on_line : LineEnd::end_line;
  if (!platform::stdin_is_console()) return read_piped_line(end);
  return edit_line(end);
}

void redo_from_start() {
  // With stay_on_line an edited line leaves the cursor right after its text, so the message needs
  // this row break first.
  screen::new_line();
  screen::print_text("Redo from start");
  screen::new_line();
  screen::picture_changed();
}

}  // namespace

void input_line(screen::Text prompt, InputFlags flags, std::string& answer) {
  while (true) {
    std::optional<std::string> line = read_line(prompt, flags);
    // A line refused by the reader and one refused by take_answer both end as nullopt, and nothing
    // is assigned to answer until a line passes.
    std::optional<std::string> taken = line ? take_answer(*line) : std::nullopt;
    if (taken) {
      assign_text(answer, *taken);
      return;
    }
    redo_from_start();
  }
}

}  // namespace input
