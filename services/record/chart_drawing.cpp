/*
 * Draws each panel as a self-contained plot of wins minus half the games against games played. The
 * games are first reduced to sample counts, about one per pixel column, and the band, the path and
 * the evidence line are all computed at those same counts, so they line up. A Plot then carries
 * the scale that turns games and deviations into pixels. The drawing functions share one cairo
 * context whose colour, dash and line width persist between calls, so each sets what it needs and
 * clears its dashes. Panels are placed by shifting the origin, which lets all coordinates be
 * relative to one panel.
 */
#include "services/record/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/record/chance.h"
#include "services/record/chance_words.h"
#include "services/record/evidence.h"
#include "services/record/repeated_looks.h"

namespace record {
namespace {

// The plot's area inside its panel; the legend and the crossing chance go
// under it.
constexpr double left = 80, right = chart_width - 30, top = 45, bottom = panel_height - 140;

struct Rgb {
  double red, green, blue;
};
constexpr Rgb ink{0.15, 0.15, 0.15};
constexpr Rgb grid{0.88, 0.88, 0.88};
constexpr Rgb band{0.78, 0.86, 0.96};
constexpr Rgb even{0.45, 0.55, 0.7};
constexpr Rgb path_line{0.75, 0.1, 0.1};
constexpr Rgb session_end{0.55, 0.55, 0.55};
constexpr Rgb session_left{0.85, 0.55, 0.2};
constexpr Rgb evidence_line{0.35, 0.2, 0.55};

// Both ranges are divisors in the scaling below, so neither may be zero.
struct Plot {
  cairo_t* cr;
  double games;          // the x axis runs from 0 to this
  double most_distance;  // the y axis runs from minus this to this
};

// The plot is 690 pixels wide from x = 80, so with 100 games on the axis game 50 lands at 80 + 690
// * 50 / 100 = 425.
double x_of(const Plot& plot, double games) {
  return left + (right - left) * games / plot.games;
}
// Pixels grow downwards, hence the subtraction: no deviation lies at 202.5, the middle, and a
// deviation of most_distance at the top edge, 45.
double y_of(const Plot& plot, double deviation) {
  return (top + bottom) / 2 - (bottom - top) / 2 * deviation / plot.most_distance;
}

void set_colour(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// A round step for about five to ten marks from 0 to `range`.
double tick_step(double range) {
  // The power of ten at or below the range, which the factors then scale. For 250 it is 100: steps
  // of 10 and 20 would give 25 and 12.5 marks, so 50 is taken, giving 5. The step never drops
  // under 1, since the axes label whole numbers.
  const double power = std::pow(10.0, std::floor(std::log10(range)));
  for (double factor : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0})
    if (range / (power * factor) <= 10.0) return std::max(1.0, power * factor);
  return power * 10.0;
}

// Puts the text's left edge, centre or right edge at `x` for an `align` of 0, 0.5 or 1.
// Subtracting the bearing aligns the visible ink rather than the pen's origin; `y` is the
// baseline.
void text_at(cairo_t* cr, const std::string& text, double x, double y, double align) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.width * align - extents.x_bearing, y);
  cairo_show_text(cr, text.c_str());
}

void grid_line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  set_colour(cr, grid);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

void draw_axes(const Plot& plot, const std::string& title) {
  cairo_t* cr = plot.cr;
  cairo_set_font_size(cr, 12);
  cairo_set_line_width(cr, 1);
  const double x_step = tick_step(plot.games);
  for (double games = 0; games <= plot.games; games += x_step) {
    // A line one pixel wide is sharp only when centred on a half coordinate; on a whole one it
    // would smear over two pixels.
    const double x = std::round(x_of(plot, games)) + 0.5;
    grid_line(cr, x, top, x, bottom);
    set_colour(cr, ink);
    text_at(cr, grouped(static_cast<int64_t>(games)), x_of(plot, games), bottom + 18, 0.5);
  }
  // The vertical axis runs both ways from zero, so its step is chosen for twice the distance.
  const double y_step = tick_step(2 * plot.most_distance);
  for (double distance = 0; distance <= plot.most_distance; distance += y_step) {
    for (const double deviation : {distance, -distance}) {
      const double y = std::round(y_of(plot, deviation)) + 0.5;
      grid_line(cr, left, y, right, y);
      set_colour(cr, ink);
      text_at(cr, grouped(static_cast<int64_t>(deviation)), left - 8, y + 4, 1.0);
    }
  }
  set_colour(cr, ink);
  cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 13);
  text_at(cr, "games played", (left + right) / 2, bottom + 38, 0.5);
  cairo_save(cr);
  cairo_translate(cr, 22, (top + bottom) / 2);
  // A quarter turn anticlockwise about the shifted origin makes the label read upwards; the
  // surrounding save and restore keep the turn from the title.
  cairo_rotate(cr, -std::numbers::pi / 2);
  text_at(cr, "wins above or below half", 0, 0, 0.5);
  cairo_restore(cr);
  cairo_set_font_size(cr, 15);
  text_at(cr, title, (left + right) / 2, 28, 0.5);
}

// Games at each of the plot's pixel columns (every game when they are fewer).
std::vector<int64_t> sampled_games(int64_t games) {
  const auto columns = static_cast<int64_t>(right - left);
  std::vector<int64_t> samples;
  const int64_t count = std::min(games, columns);
  // Needs at least one game, as `count` divides. There is one more sample than columns, from 0 to
  // `games`: 3 games give 0, 1, 2, 3, and 1,380 games over 690 columns give 0, 2, 4 and so on.
  // Since `count` never exceeds `games`, the samples strictly increase.
  for (int64_t i = 0; i <= count; ++i) samples.push_back(games * i / count);
  return samples;
}

double band_distance(int64_t games) {
  return static_cast<double>(chance_band(games).high) - static_cast<double>(games) / 2;
}

// Traces the upper edge from left to right and the lower edge back again, so that closing the path
// encloses the band. The lower edge is the upper one mirrored about half.
void draw_band(const Plot& plot, const std::vector<int64_t>& samples) {
  cairo_t* cr = plot.cr;
  std::vector<double> distances;
  for (int64_t games : samples) distances.push_back(band_distance(games));
  for (size_t i = 0; i < samples.size(); ++i)
    cairo_line_to(cr, x_of(plot, static_cast<double>(samples[i])), y_of(plot, distances[i]));
  for (size_t i = samples.size(); i-- > 0;)
    cairo_line_to(cr, x_of(plot, static_cast<double>(samples[i])), y_of(plot, -distances[i]));
  cairo_close_path(cr);
  set_colour(cr, band);
  cairo_fill(cr);
}

// Sets the width and colour too, so the line in the plot and its legend sample look alike. The
// dashes outlast the stroke, so callers must clear them.
void set_dashes(cairo_t* cr) {
  const double dashes[] = {6.0, 4.0};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1.5);
  set_colour(cr, even);
}

// No deviation: what guessing gives on average.
void draw_even_line(const Plot& plot) {
  cairo_t* cr = plot.cr;
  set_dashes(cr);
  cairo_move_to(cr, x_of(plot, 0), y_of(plot, 0));
  cairo_line_to(cr, x_of(plot, plot.games), y_of(plot, 0));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The path's lowest, highest and last point (wins minus games / 2) over the
// games of each of the plot's columns, from one pass over the games.
struct ColumnPath {
  double lowest = 0, highest = 0, last = 0;
};

// Entry i - 1 covers the games after samples[i - 1] up to samples[i], so there is one entry fewer
// than samples.
std::vector<ColumnPath> column_path(const Bits& won, const std::vector<int64_t>& samples) {
  std::vector<ColumnPath> columns;
  int64_t wins = 0, game = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // The extreme starting values are always replaced, because strictly increasing samples give
    // each column at least one game.
    ColumnPath column{1e300, -1e300, 0};
    for (; game < samples[i]; ++game) {
      wins += won[game];
      // The deviation is taken after the game, hence game + 1: winning the first gives 1 - 0.5 =
      // 0.5, and losing the second brings it back to 0.
      const double deviation = static_cast<double>(wins) - static_cast<double>(game + 1) / 2;
      column.lowest = std::min(column.lowest, deviation);
      column.highest = std::max(column.highest, deviation);
      column.last = deviation;
    }
    columns.push_back(column);
  }
  return columns;
}

// The path through every game, or, with more games than columns, from the
// lowest to the highest point of each column's games.
void draw_path(const Plot& plot, const std::vector<ColumnPath>& path,
               const std::vector<int64_t>& samples) {
  cairo_t* cr = plot.cr;
  cairo_move_to(cr, x_of(plot, 0), y_of(plot, 0));
  for (size_t i = 1; i < samples.size(); ++i) {
    const ColumnPath& column = path[i - 1];
    const double x = x_of(plot, static_cast<double>(samples[i]));
    // A column of several games becomes a vertical stroke over its full range, so short swings
    // stay visible. Ending at the column's last point joins it to the next column where play
    // really stood.
    if (samples[i] - samples[i - 1] > 1) {
      cairo_line_to(cr, x, y_of(plot, column.lowest));
      cairo_line_to(cr, x, y_of(plot, column.highest));
    }
    cairo_line_to(cr, x, y_of(plot, column.last));
  }
  set_colour(cr, path_line);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Where the evidence against guessing reaches 20, above and below half.
void draw_evidence_line(const Plot& plot, const std::vector<int64_t>& samples) {
  cairo_t* cr = plot.cr;
  // The vertical scale takes no account of this line, which can run outside the plot, so it is
  // clipped. The matching restore lifts the clip and the dashes together.
  cairo_save(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  const double dashes[] = {2.0, 3.0};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1.5);
  set_colour(cr, evidence_line);
  for (const int side : {1, -1}) {
    bool drawing = false;
    for (const int64_t games : samples) {
      const UnusualWins unusual = unusual_wins(games);
      // No count of wins is unusual yet, which unusual_wins reports as games + 1. The line starts
      // at 8 games: 2^8 / 9 is about 28, while 2^7 / 8 is only 16. There all 8 wins are needed, so
      // it begins 4 above and 4 below half.
      if (unusual.high > games) continue;
      const double distance =
          side * (static_cast<double>(unusual.high) - static_cast<double>(games) / 2);
      const double x = x_of(plot, static_cast<double>(games)), y = y_of(plot, distance);
      if (drawing) {
        cairo_line_to(cr, x, y);
      } else {
        cairo_move_to(cr, x, y);
      }
      drawing = true;
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A thin line at each session's end: grey where it was played to its end,
// orange after the last game so far of one given up or still in play.
void draw_session_ends(const Plot& plot, const GroupTally& games) {
  cairo_t* cr = plot.cr;
  cairo_set_line_width(cr, 1);
  for (int64_t game = 0; game < games.session_ended.size(); ++game) {
    const bool ended = games.session_ended[game], left = games.session_left[game];
    if (!ended && !left) continue;
    // Position game + 1 is the point just after this zero-based game, where the path has counted
    // it.
    const double x = std::round(x_of(plot, static_cast<double>(game + 1))) + 0.5;
    set_colour(cr, ended ? session_end : session_left);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_stroke(cr);
  }
}

void legend_line(cairo_t* cr, double x, double y, Rgb colour, double width) {
  set_colour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x, y - 4);
  cairo_line_to(cr, x + 24, y - 4);
  cairo_stroke(cr);
}

// `y` is the baseline of the first row and the others follow 20 pixels apart; samples are raised
// by 4 to sit level with the middle of the text. The last row describes marks drawn only in the
// result's panel, so practice panels stop before it.
void draw_legend(cairo_t* cr, bool result) {
  cairo_set_font_size(cr, 12);
  const double x = left, y = bottom + 64;
  legend_line(cr, x, y, path_line, 2);
  set_dashes(cr);
  cairo_move_to(cr, x + 360, y - 4);
  cairo_line_to(cr, x + 384, y - 4);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  set_colour(cr, band);
  cairo_rectangle(cr, x, y + 10, 24, 10);
  cairo_fill(cr);
  set_colour(cr, ink);
  text_at(cr, "your games: wins above or below half", x + 32, y, 0.0);
  text_at(cr, "what guessing gives on average", x + 392, y, 0.0);
  text_at(cr, "the band: at least 95% of guessers are inside it after that many games", x + 32,
          y + 20, 0.0);
  if (!result) return;
  const double dashes[] = {2.0, 3.0};
  // legend_line leaves the dash pattern alone, so setting it here makes the sample dotted like the
  // line in the plot.
  cairo_set_dash(cr, dashes, 2, 0);
  legend_line(cr, x, y + 40, evidence_line, 1.5);
  cairo_set_dash(cr, nullptr, 0, 0);
  set_colour(cr, ink);
  text_at(cr, "unusual beyond: the evidence against guessing reaches 20", x + 32, y + 40, 0.0);
  legend_line(cr, x + 400, y + 40, session_end, 1);
  set_colour(cr, ink);
  text_at(cr, "a session's end", x + 432, y + 40, 0.0);
  legend_line(cr, x + 530, y + 40, session_left, 1);
  set_colour(cr, ink);
  text_at(cr, "given up or in play", x + 562, y + 40, 0.0);
}

std::string crossing_text(int64_t games) {
  const std::string within = " within " + counted(games, "game", "games");
  // Returns before the exact calculation is asked for, so it never runs for more games than the
  // limit.
  if (games > longest_path_worked_out)
    return "How often a guesser's path leaves the band" + within + ": not worked out beyond " +
           grouped(longest_path_worked_out) + " games.";
  const Leaving leaving = chance_of_leaving_band(games);
  return "A guesser's path leaves the band at some game" + within + " in " +
         percentage(leaving.either) + " of tries (above it in " + percentage(leaving.above) + ").";
}

void draw_panel(cairo_t* cr, const ChartPanel& panel) {
  const GroupTally& games = *panel.games;
  const int64_t played = games.games;
  const std::vector<int64_t> samples = sampled_games(played);
  const std::vector<ColumnPath> path = column_path(games.won, samples);
  // The scale must hold the band at the last game and the whole path. The floor of 1 keeps very
  // short records readable: one game lies only 0.5 from half, yet the axis reaches 1.1 after the
  // margin.
  double most = std::max(band_distance(played), 1.0);
  for (const ColumnPath& column : path) most = std::max({most, -column.lowest, column.highest});
  const Plot plot{cr, static_cast<double>(played), most * 1.1};
  // Later drawing covers earlier, so the filled band comes first, the grid and marks lie over it,
  // and the player's path goes on top of them.
  draw_band(plot, samples);
  draw_axes(plot, panel.title);
  draw_even_line(plot);
  if (panel.result) {
    draw_evidence_line(plot, samples);
    draw_session_ends(plot, games);
  }
  draw_path(plot, path, samples);
  draw_legend(cr, panel.result);
  cairo_set_font_size(cr, 12);
  set_colour(cr, ink);
  text_at(cr, crossing_text(played), left, bottom + 124, 0.0);
}

}  // namespace

// The panels point into `tally`, which must outlive them and stay unchanged in place until they
// are drawn.
std::vector<ChartPanel> chart_panels(const RecordTally& tally) {
  std::vector<ChartPanel> panels;
  if (tally.result.games > 0)
    panels.push_back({"The result: every game of your declared sessions", &tally.result, true});
  for (const KindTally& kind : tally.practice)
    if (kind.games.games > 0)
      panels.push_back({"Practice: " + kind_name(kind.kind), &kind.games, false});
  // The result was added first, so the cut can only drop practice kinds.
  if (panels.size() > most_panels) panels.resize(most_panels);
  return panels;
}

cairo_surface_t* draw_chart(const std::vector<ChartPanel>& panels) {
  const int height = panel_height * static_cast<int>(panels.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, chart_width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // Chosen before the loop's first save, so the font face holds in every panel, while each restore
  // undoes that panel's shift and font size.
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (size_t i = 0; i < panels.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0, static_cast<double>(i * panel_height));
    draw_panel(cr, panels[i]);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return surface;
}

}  // namespace record
