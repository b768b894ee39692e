// The chart's panels: which games each one draws, and the picture's size.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "services/record/chart_drawing.h"
#include "tests/record/record_text.h"

namespace {

using record_test::declaration;
using record_test::practice;
using record_test::session_games;

// Every game the summary counts is drawn: completed sessions, one still in
// play, one over-full (its extra game not counted), one known only from its
// games; practice apart by kind.
TEST(Chart, APanelForTheResultAndEachKindOfPractice) {
  const record::RecordTally tally = record::tally_record_text(
      practice("UW") + declaration("a", 2) + session_games("UWUL", "a", 2) + declaration("b", 3) +
      session_games("UWULUW", "b", 3) + session_games("UW", "b", 3, 3) + declaration("c", 4) +
      session_games("UW", "c", 4) + session_games("DL", "lost", 5, 2) +
      practice("UL", {0, record::RandomSource::generator}));
  const std::vector<record::ChartPanel> panels = record::chart_panels(tally);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].title, "The result: every game of your declared sessions");
  EXPECT_TRUE(panels[0].result);
  const record::GroupTally& result = *panels[0].games;
  ASSERT_EQ(result.games, 7);
  for (int64_t game = 0; game < 7; ++game) {
    EXPECT_EQ(result.session_ended[game], game == 1 || game == 4) << game;
    EXPECT_EQ(result.session_left[game], game == 5 || game == 6) << game;
  }
  EXPECT_EQ(panels[1].title, "Practice: Games at 9,000 steps a second");
  EXPECT_EQ(panels[1].games->games, 1);
  EXPECT_FALSE(panels[1].result);
  EXPECT_EQ(panels[2].title, "Practice: Unpaced games");

  cairo_surface_t* surface = record::draw_chart(panels);
  EXPECT_EQ(cairo_image_surface_get_width(surface), record::chart_width);
  EXPECT_EQ(cairo_image_surface_get_height(surface), 3 * record::panel_height);
  cairo_surface_destroy(surface);
  // The font caches go, as after the program's own chart.
  cairo_debug_reset_static_data();
  FcFini();
}

TEST(Chart, NoPanelsWithoutGamesAndNoMoreThanItsLimit) {
  EXPECT_TRUE(record::chart_panels(record::tally_record_text(declaration("a", 3))).empty());
  std::string many;
  for (int pace = 1; pace <= 20; ++pace)
    many += practice("UW", {pace, record::RandomSource::generator});
  EXPECT_EQ(record::chart_panels(record::tally_record_text(many)).size(), record::most_panels);
}

}  // namespace
