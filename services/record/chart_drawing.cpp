/*
 * Turns a record into panels and the panels into one picture, each showing how far the wins ran
 * from half the games against what guessing gives. chart_panels takes the groups from group_games
 * and keeps completed sessions and practice apart. draw_chart stacks the panels by moving the
 * origin, so draw_panel and its helpers work in the coordinates of a single panel. Within a panel,
 * band and path share one Plot and one list of sampled game counts, and later steps paint over
 * earlier ones.
 */
#include "services/record/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/record/chance.h"
#include "services/record/chance_words.h"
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

struct Plot {
  cairo_t* cr;
  double games;          // the x axis runs from 0 to this
  double most_distance;  // the y axis runs from minus this to this
};

double x_of(const Plot& plot, double games) {
  return left + (right - left) * games / plot.games;
}
// The plot runs from 45 to 360, so no deviation lies at 202.5, and a deviation of most_distance at
// 202.5 - 157.5 = 45, the top edge.
double y_of(const Plot& plot, double deviation) {
  return (top + bottom) / 2 - (bottom - top) / 2 * deviation / plot.most_distance;
}

void set_colour(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// A round step for about five to ten marks from 0 to `range`.
double tick_step(double range) {
  // A range of 8.8 has the power 1. Steps of 0.1, 0.2 and 0.5 would make more than ten intervals,
  // so the step is 1. The range must be above 0 for its logarithm.
  const double power = std::pow(10.0, std::floor(std::log10(range)));
  for (double factor : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0})
    if (range / (power * factor) <= 10.0) return std::max(1.0, power * factor);
  return power * 10.0;
}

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
    // A line one pixel wide is sharp only when centred on a pixel, hence the half after rounding.
    const double x = std::round(x_of(plot, games)) + 0.5;
    grid_line(cr, x, top, x, bottom);
    set_colour(cr, ink);
    text_at(cr, grouped(static_cast<int64_t>(games)), x_of(plot, games), bottom + 18, 0.5);
  }
  // The axis is twice most_distance long, so the step is chosen for that length. Marks go outwards
  // from 0 in pairs, which gives 0 a mark at any step.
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
  cairo_rotate(cr, -std::numbers::pi / 2);
  text_at(cr, "wins - games / 2", 0, 0, 0.5);
  cairo_restore(cr);
  cairo_set_font_size(cr, 15);
  text_at(cr, title, (left + right) / 2, 28, 0.5);
}

// Games at each of the plot's pixel columns (every game when they are fewer).
std::vector<int64_t> sampled_games(int64_t games) {
  const auto columns = static_cast<int64_t>(right - left);
  std::vector<int64_t> samples;
  const int64_t count = std::min(games, columns);
  // Multiplying before dividing makes the last sample exactly `games`: with 690 columns, 1,000
  // games give 0, 1, 2, 4 and so on up to 1,000. As count is no more than `games`, the samples
  // strictly increase, which draw_path relies on. `games` must be at least 1, or this divides by
  // 0.
  for (int64_t i = 0; i <= count; ++i) samples.push_back(games * i / count);
  return samples;
}

// How far the band reaches above half the games: an end at 14 wins after 20 games gives 14 - 10 =
// 4.
double band_distance(int64_t games) {
  return static_cast<double>(chance_band(games).high) - static_cast<double>(games) / 2;
}

void draw_band(const Plot& plot, const std::vector<int64_t>& samples) {
  cairo_t* cr = plot.cr;
  // Worked out once for each sample and used for both edges. The lower edge mirrors the upper,
  // because guessing wins and loses with equal chance.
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

// Wins minus games / 2 after each number of games.
std::vector<double> deviations(const std::vector<Outcome>& games) {
  // Entry n is the deviation after n games, so there is one more entry than games. A win, a loss
  // and a win give 0, 0.5, 0, 0.5.
  std::vector<double> path{0};
  int64_t wins = 0;
  for (size_t i = 0; i < games.size(); ++i) {
    wins += games[i].won;
    path.push_back(static_cast<double>(wins) - static_cast<double>(i + 1) / 2);
  }
  return path;
}

// The path through every game, or, with more games than columns, from the
// lowest to the highest point of each column's games.
void draw_path(const Plot& plot, const std::vector<double>& path,
               const std::vector<int64_t>& samples) {
  cairo_t* cr = plot.cr;
  cairo_move_to(cr, x_of(plot, 0), y_of(plot, 0));
  for (size_t i = 1; i < samples.size(); ++i) {
    // The entries after the previous sample, up to and including this one: from sample 2 to sample
    // 4, those of games 3 and 4. The range is never empty, so both iterators can be read.
    const auto from = path.begin() + samples[i - 1] + 1, to = path.begin() + samples[i] + 1;
    const auto [lowest, highest] = std::minmax_element(from, to);
    const double x = x_of(plot, static_cast<double>(samples[i]));
    if (to - from > 1) {
      cairo_line_to(cr, x, y_of(plot, *lowest));
      cairo_line_to(cr, x, y_of(plot, *highest));
    }
    // Ending at the column's last game lets the next column join on where the path really was.
    cairo_line_to(cr, x, y_of(plot, *(to - 1)));
  }
  set_colour(cr, path_line);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A thin line at each session's end.
void draw_session_ends(const Plot& plot, const std::vector<int64_t>& ends) {
  cairo_t* cr = plot.cr;
  cairo_set_line_width(cr, 1);
  for (int64_t played : ends) {
    const double x = std::round(x_of(plot, static_cast<double>(played))) + 0.5;
    set_colour(cr, session_end);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_stroke(cr);
  }
}

void draw_legend(cairo_t* cr, bool with_sessions) {
  cairo_set_font_size(cr, 12);
  // The rows stand 20 pixels apart, at 424, 444 and 464, and draw_panel puts the crossing chance
  // at 484 of the panel's 500. Another row needs a larger margin under `bottom`.
  const double x = left, y = bottom + 64;
  set_colour(cr, path_line);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, x, y - 4);
  cairo_line_to(cr, x + 24, y - 4);
  cairo_stroke(cr);
  set_dashes(cr);
  cairo_move_to(cr, x + 360, y - 4);
  cairo_line_to(cr, x + 384, y - 4);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  set_colour(cr, band);
  cairo_rectangle(cr, x, y + 10, 24, 10);
  cairo_fill(cr);
  set_colour(cr, ink);
  text_at(cr, "the games' path: wins - games / 2", x + 32, y, 0.0);
  text_at(cr, "what guessing gives on average", x + 392, y, 0.0);
  text_at(cr, "95% band at each game: 95% of guessers are inside it after that many games", x + 32,
          y + 20, 0.0);
  if (!with_sessions) return;
  set_colour(cr, session_end);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x + 12.5, y + 28);
  cairo_line_to(cr, x + 12.5, y + 42);
  cairo_stroke(cr);
  set_colour(cr, ink);
  text_at(cr, "a session's end", x + 32, y + 40, 0.0);
}

std::string crossing_text(int64_t games) {
  const std::string within = " within " + counted(games, "game", "games");
  // Past this limit the chance is not asked for, and the sentence says so in place of a figure.
  if (games > longest_path_worked_out)
    return "How often a guesser's path leaves the band" + within + ": not worked out beyond " +
           grouped(longest_path_worked_out) + " games.";
  const Leaving leaving = chance_of_leaving_band(games);
  return "A guesser's path leaves the band at some game" + within + " in " +
         percentage(leaving.either) + " of tries (above it in " + percentage(leaving.above) + ").";
}

void draw_panel(cairo_t* cr, const ChartPanel& panel) {
  const auto played = static_cast<int64_t>(panel.games.size());
  const std::vector<double> path = deviations(panel.games);
  // The path starts at 0, so its lowest point is never above 0 and its highest never below. The
  // axis takes the largest of these distances, the band's and 1, with a tenth to spare: 4 gives
  // 4.4.
  const auto [lowest, highest] = std::minmax_element(path.begin(), path.end());
  const double most = std::max({band_distance(played), -*lowest, *highest, 1.0});
  const Plot plot{cr, static_cast<double>(played), most * 1.1};
  const std::vector<int64_t> samples = sampled_games(played);
  draw_band(plot, samples);
  draw_axes(plot, panel.title);
  draw_even_line(plot);
  draw_session_ends(plot, panel.session_ends);
  draw_path(plot, path, samples);
  draw_legend(cr, !panel.session_ends.empty());
  cairo_set_font_size(cr, 12);
  set_colour(cr, ink);
  text_at(cr, crossing_text(played), left, bottom + 124, 0.0);
}

}  // namespace

std::vector<ChartPanel> chart_panels(const RecordRead& read) {
  std::vector<ChartPanel> panels;
  for (const KindGames& kind : group_games(read)) {
    ChartPanel result{kind_name(kind.kind) + ": the declared sessions completed",
                      session_games(kind, SessionState::completed),
                      {}};
    // A running total over the same sessions, in the same order, as session_games joins them, so
    // each end falls on the right game: sessions of 20 and 30 games end at 20 and 50.
    int64_t played = 0;
    for (const SessionGames& session : kind.sessions) {
      if (session.state != SessionState::completed) continue;
      played += std::ssize(session.games);
      result.session_ends.push_back(played);
    }
    // A panel without games would have an x axis of no length, so none is made.
    if (!result.games.empty()) panels.push_back(std::move(result));
    if (!kind.practice.empty())
      panels.push_back({kind_name(kind.kind) + ": practice (undeclared play)", kind.practice, {}});
  }
  // The first panels stay, in the order of the kinds.
  if (panels.size() > most_panels) panels.resize(most_panels);
  return panels;
}

cairo_surface_t* draw_chart(const std::vector<ChartPanel>& panels) {
  const int height = panel_height * static_cast<int>(panels.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, chart_width, height);
  cairo_t* cr = cairo_create(surface);
  // A new surface of this format starts out black, so the white ground has to be painted.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (size_t i = 0; i < panels.size(); ++i) {
    // Without the save and restore, the offsets would add up from panel to panel.
    cairo_save(cr);
    cairo_translate(cr, 0, static_cast<double>(i * panel_height));
    draw_panel(cr, panels[i]);
    cairo_restore(cr);
  }
  // This ends only the context's hold on the surface, which lives on for the caller.
  cairo_destroy(cr);
  return surface;
}

}  // namespace record
