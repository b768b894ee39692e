/*
 * Cuts one answer out of a line by moving an index over it: past leading blanks, past the quoted
 * or plain text, then past trailing blanks, where it must reach the end. An empty line gives an
 * empty answer, not nullopt.
 */
#include "services/input/answer_form.h"

namespace input {
namespace {

bool is_blank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n';
}

size_t skip_blanks(screen::Text line, size_t at) {
  while (at < line.size() && is_blank(line[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::string> take_answer(screen::Text line) {
  size_t at = skip_blanks(line, 0);
  std::string answer;
  if (at < line.size() && line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    const size_t stop = close == screen::Text::npos ? line.size() : close;
    answer = line.substr(at + 1, stop - at - 1);
    at = close == screen::Text::npos ? line.size() : close + 1;
  } else {
    const size_t comma = line.find(',', at);
    const size_t stop = comma == screen::Text::npos ? line.size() : comma;
    answer = line.substr(at, stop - at);
    while (!answer.empty() && answer.back() == ' ') answer.pop_back();
    at = stop;
  }
  // Plain text can only fail here at its comma, as in 5,6; commas between quotes are part of the
  // answer.
  if (skip_blanks(line, at) != line.size()) return std::nullopt;
  return answer;
}

}  // namespace input
