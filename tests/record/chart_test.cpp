// The chart's panels: which games each one draws, and the picture's size.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "services/record/chart_drawing.h"

namespace {

// The defaults, an empty session id and a length of 0, make a practice game; a declared game needs
// both arguments.
record::GameLine game(int pace, bool won, const std::string& session = "", int length = 0) {
  record::GameLine line;
  line.pace = pace;
  line.won = won;
  line.session_id = session;
  line.session_length = length;
  return line;
}

TEST(Chart, APanelForEachResultAndPractice) {
  record::RecordRead read;
  read.games.push_back(game(9000, true));
  // Sessions a and b play all their games, 2 of 2 and 3 of 3, while c stops after 1 of 4. The
  // first game of each is won.
  for (const auto& [id, length, played] : {std::tuple{"a", 2, 2}, {"b", 3, 3}, {"c", 4, 1}})
    for (int i = 0; i < played; ++i) read.games.push_back(game(9000, i == 0, id, length));
  read.games.push_back(game(0, false));
  const std::vector<record::ChartPanel> panels = record::chart_panels(read);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].title, "Games at 9,000 steps a second: the declared sessions completed");
  EXPECT_EQ(panels[0].games.size(), 5u);  // the abandoned session's game is not drawn
  // The ends are running counts of games drawn: 2 after session a, then 2 + 3 = 5 after b.
  EXPECT_EQ(panels[0].session_ends, (std::vector<int64_t>{2, 5}));
  EXPECT_EQ(panels[1].title, "Games at 9,000 steps a second: practice (undeclared play)");
  EXPECT_EQ(panels[1].games.size(), 1u);
  EXPECT_TRUE(panels[1].session_ends.empty());
  EXPECT_EQ(panels[2].title, "Unpaced games: practice (undeclared play)");

  cairo_surface_t* surface = record::draw_chart(panels);
  EXPECT_EQ(cairo_image_surface_get_width(surface), record::chart_width);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 3 * record::panel_height);
  cairo_surface_destroy(surface);
  // The font caches go, as after the program's own chart.
  cairo_debug_reset_static_data();
  // Fontconfig goes last, since cairo's cached fonts still hold its objects until the reset above.
  FcFini();
}

TEST(Chart, NoPanelsWithoutGamesAndNoMoreThanItsLimit) {
  record::RecordRead read;
  EXPECT_TRUE(record::chart_panels(read).empty());
  // Twenty different paces of practice would ask for twenty panels, so the limit has to cut them
  // down.
  for (int pace = 1; pace <= 20; ++pace) read.games.push_back(game(pace, true));
  EXPECT_EQ(record::chart_panels(read).size(), record::most_panels);
}

}  // namespace
