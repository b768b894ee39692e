#include "tests/window/game_screens.h"

#include <map>

namespace window_test {

std::string padded_row(const ModeGeometry& geometry, int column, std::string_view text) {
  std::string row(static_cast<size_t>(column - 1), ' ');
  row += text;
  row.resize(static_cast<size_t>(geometry.columns), ' ');
  return row;
}

bool shows_only_rows(const ModePicture& picture,
                     std::initializer_list<std::pair<int, std::string_view>> rows) {
  const std::map<int, std::string_view> expected(rows.begin(), rows.end());
  for (int row = 1; row <= picture.geometry.rows; ++row) {
    const auto found = expected.find(row);
    const std::string_view text = found == expected.end() ? std::string_view{} : found->second;
    if (row_text(picture, row) != padded_row(picture.geometry, 1, text)) return false;
  }
  return true;
}

bool shows_title(const ModePicture& picture) {
  constexpr std::string_view line_1 = "Mind-Nudge: The game that tests";
  constexpr std::string_view line_2 = "your psi ability";
  return shows_text(picture, 10, 4, line_1, magenta) &&
         shows_text(picture, 11, 12, line_2, magenta) &&
         shows_only_rows(picture, {{10, "   Mind-Nudge: The game that tests"},
                                   {11, "           your psi ability"}});
}

}  // namespace window_test
